#include "dialogs.h"

#include "messages.h"

#include <QDialog>

#include <utility>

namespace lumeck {

namespace {
ModalHandler& modalHandler() {
    static ModalHandler handler;
    return handler;
}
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

}  // namespace lumeck
