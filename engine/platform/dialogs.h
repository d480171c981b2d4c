// Every modal window of the system is run through this layer, so that no
// run ever waits for a person who is not there: when headless (see
// isHeadless() in messages.h) a modal window answers at once with its
// headless result, without being shown. Tests may install a handler that
// plays the person's part: it gets the dialog, may fill in its widgets and
// returns the dialog's result.
#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace lumeck {

// Runs the dialog modally and returns its result (QDialog::Accepted,
// QDialog::Rejected or a value given to done()). Headless, it returns
// headlessResult at once (the dialog's default: normally a rejection). The
// dialog's result() is set to the returned value in every case.
int runModal(QDialog& dialog, int headlessResult = 0);

// A handler that replaces the modal loop (tests). An empty handler restores
// the default behaviour.
using ModalHandler = std::function<int(QDialog&)>;
void setModalHandler(ModalHandler handler);

// Installs a handler for its lifetime and restores the previous one.
class ScopedModalHandler {
public:
    explicit ScopedModalHandler(ModalHandler handler);
    ~ScopedModalHandler();
    ScopedModalHandler(const ScopedModalHandler&) = delete;
    ScopedModalHandler& operator=(const ScopedModalHandler&) = delete;

private:
    ModalHandler previous_;
};

// Shows a window that is no dialog (a main window) modally: it blocks the
// program's other windows and the call returns once the window has been
// closed (hidden). Headless it is not shown, and false is returned at once;
// a handler installed for tests is called in place of the modal loop (it may
// drive the window and close it), and true is returned.
bool runModalWindow(QWidget& window);

using ModalWindowHandler = std::function<void(QWidget&)>;

// Installs a handler of modal windows for its lifetime and restores the
// previous one.
class ScopedModalWindowHandler {
public:
    explicit ScopedModalWindowHandler(ModalWindowHandler handler);
    ~ScopedModalWindowHandler();
    ScopedModalWindowHandler(const ScopedModalWindowHandler&) = delete;
    ScopedModalWindowHandler& operator=(const ScopedModalWindowHandler&) = delete;

private:
    ModalWindowHandler previous_;
};

}  // namespace lumeck
