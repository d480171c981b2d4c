// The preview window's thumbnail list: one entry per page, captioned with
// its page number, whose picture is asked for (GetImage) only when the list
// draws the entry. Pictures are kept for about the entries in view, so a
// list of thousands of pages holds a few dozen pictures, never a copy of
// every page.
#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QListView>

#include <functional>

namespace lumeck {

class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The picture of the entry with the 0-based index, as wide as given.
    using GetImage = std::function<QImage(int index, int width)>;

    explicit ThumbnailModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setGetImage(GetImage getImage) { getImage_ = std::move(getImage); }
    // Entries 1..count (none: 0).
    void setCount(int count);
    int count() const { return count_; }
    // The width of the pictures; a change drops the pictures kept.
    void setPictureWidth(int width);
    int pictureWidth() const { return pictureWidth_; }
    // How many pictures were drawn so far (each is drawn once while kept).
    int picturesDrawn() const { return drawn_; }
    int picturesKept() const { return kept_.size(); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_; }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    GetImage getImage_;
    int count_ = 0;
    int pictureWidth_ = 64;
    mutable QCache<int, QImage> kept_{48};
    mutable int drawn_ = 0;
};

class TThumbnailList : public QListView {
    Q_OBJECT
public:
    explicit TThumbnailList(QWidget* parent = nullptr);

    ThumbnailModel& model() const { return *model_; }
    // The entries' size: the pictures' width, and the height of a page of the
    // given proportion (height over width) with its caption.
    void setThumbnailSize(int size, double pageProportion);
    int thumbnailSize() const { return model_->pictureWidth(); }

private:
    ThumbnailModel* model_;
};

}  // namespace lumeck
