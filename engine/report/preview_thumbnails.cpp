// The end of a run prepares the preview window before the entry shows it:
// the window is built around the run's page printer, which is made here when
// the entry gave none, so that the zoom of PREVIEW= reaches it; and the
// thumbnail list shows only for more than one page with thumbnails on. The
// list's entries and pictures are the window's own, made when it shows them.
#include "interpreter.h"
#include "output.h"
#include "run_hooks.h"

#include "pageprinter/page_printer.h"

namespace lumeck {

void createThumbnail(Interpreter& interp) {
    // Without a window to show them the pages need no widget.
    if (!interp.showPreview) return;
    const TPagePrinter& preview = ensurePagePrinter(interp);
    PreviewOptions& options = interp.previewOptions;
    options.thumbnailsVisible = options.showThumbnails && preview.GetPageCount() > 1;
}

}  // namespace lumeck
