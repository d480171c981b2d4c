/*
 * Decides who answers a modal dialog or window: an installed handler comes first, then the
 * headless answer, and only after these a real modal loop on screen. The two handlers, one for
 * dialogs and one for other windows, are shared by the whole program. The scoped classes move the
 * current handler aside and put it back on destruction, so nested scopes must end in the reverse
 * order of their creation.
 */
#include "dialogs.h"

#include "messages.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace lumeck {

namespace {
ModalHandler& modalHandler() {
    static ModalHandler handler;
    return handler;
}

ModalWindowHandler& modalWindowHandler() {
    static ModalWindowHandler handler;
    return handler;
}

// Ends the modal loop when the window is hidden (closed); a window that is
// only minimised stays visible and keeps the loop.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget& window, QEventLoop& loop) : QObject(nullptr), loop_(loop) { window.installEventFilter(this); }

protected:
    // Returning false lets the window handle the event itself; the filter only looks on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && !static_cast<QWidget*>(watched)->isVisible())
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};
}  // namespace

int runModal(QDialog& dialog, int headlessResult) {
    int result = headlessResult;
    if (ModalHandler handler = modalHandler()) {  // a copy: the handler may replace itself
        result = handler(dialog);
    } else if (!isHeadless()) {
        result = dialog.exec();
    }
    dialog.setResult(result);
    return result;
}

void setModalHandler(ModalHandler handler) { modalHandler() = std::move(handler); }

ScopedModalHandler::ScopedModalHandler(ModalHandler handler) : previous_(std::move(modalHandler())) {
    modalHandler() = std::move(handler);
}

ScopedModalHandler::~ScopedModalHandler() { modalHandler() = std::move(previous_); }

bool runModalWindow(QWidget& window) {
    if (ModalWindowHandler handler = modalWindowHandler()) {  // a copy: the handler may replace itself
        handler(window);
        return true;
    }
    if (isHeadless()) return false;
    // The window may be deleted while the loop runs. The guard then turns null, and destroyed has
    // ended the loop, which would otherwise wait for a hide event that cannot come.
    QPointer<QWidget> guard(&window);
    QEventLoop loop;
    HideWatcher watcher(window, loop);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    // A window hidden again during show() has already asked the loop to quit, and a quit before
    // exec() has no effect, so entering the loop now would wait without end.
    if (window.isVisible()) loop.exec();
    if (guard) guard->removeEventFilter(&watcher);
    return true;
}

ScopedModalWindowHandler::ScopedModalWindowHandler(ModalWindowHandler handler)
    : previous_(std::move(modalWindowHandler())) {
    modalWindowHandler() = std::move(handler);
}

ScopedModalWindowHandler::~ScopedModalWindowHandler() { modalWindowHandler() = std::move(previous_); }

}  // namespace lumeck
