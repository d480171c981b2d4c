/*
 * Serves page pictures to an icon view on demand. The view asks the model's data for an entry's
 * picture, which comes from the cache or else from the getImage_ callback, and is then cached by
 * row. Changing the count or the width empties that cache, as its pictures would no longer fit.
 */
#include "thumbnail_list.h"

#include <algorithm>
#include <cmath>

namespace lumeck {

void ThumbnailModel::setCount(int count) {
    beginResetModel();
    count_ = std::max(0, count);
    kept_.clear();
    endResetModel();
}

void ThumbnailModel::setPictureWidth(int width) {
    width = std::max(8, width);
    if (width == pictureWidth_) return;
    pictureWidth_ = width;
    kept_.clear();
    // With no entries, index(-1) would be invalid, so nothing is announced.
    if (count_ > 0) emit dataChanged(index(0), index(count_ - 1), {Qt::DecorationRole});
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_) return {};
    const int row = index.row();
    if (role == Qt::DisplayRole) return QString::number(row + 1);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignHCenter | Qt::AlignTop);
    if (role != Qt::DecorationRole || !getImage_) return {};
    if (const QImage* kept = kept_.object(row)) return *kept;
    QImage picture = getImage_(row, pictureWidth_);
    ++drawn_;
    // The cache owns the new image and counts each as 1 of its 48, dropping the least recently
    // used ones beyond that.
    kept_.insert(row, new QImage(picture));
    return picture;
}

TThumbnailList::TThumbnailList(QWidget* parent) : QListView(parent), model_(new ThumbnailModel(this)) {
    setModel(model_);
    // Every entry has the size of the first, so the list never asks the
    // others for theirs: only the entries in view are drawn.
    setUniformItemSizes(true);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSpacing(4);
    setThumbnailSize(64, std::sqrt(2.0));
}

void TThumbnailList::setThumbnailSize(int size, double pageProportion) {
    model_->setPictureWidth(size);
    const int width = model_->pictureWidth();
    const double proportion = pageProportion > 0 ? pageProportion : std::sqrt(2.0);
    // A page wider than high still gets a square: width 64 gives 64 by 64 at proportion 0.7, and
    // 64 by 91 at the root of 2.
    setIconSize(QSize(width, int(std::lround(width * std::max(1.0, proportion)))));
}

}  // namespace lumeck
