// The tags that set what other parts act on later: the status text of the
// preview (STATUS=), the fax request (SENDFAX), the mail request (SENDMAIL
// and the MAIL tags). The mail and the fax go at the end of the run or from
// the preview's buttons; these tags only set their state.
//
// SENDMAIL and the MAIL tags are option keywords (they never open the
// output and may stand in the options file): their handlers are the
// doSendMailTag and doMailTag of run_hooks.h, defined in request_tags.cpp.
#pragma once

#include "dispatcher.h"

#include <string>

namespace lumeck {

class Interpreter;

// ---- tag handlers (rows of handler_table.cpp) --------------------------------
// STATUS=text: the text between the tag's first and second "=" (case as
// written) is the text of the preview's status panel 4.
TagResult doTagStatus(Interpreter& interp, const std::string& tagText);
// SENDFAX: the fax button in the preview (mode "P"). SENDFAX=I[,NOPREVIEW]:
// the fax is sent at the end of the run (mode "I"), and with NOPREVIEW as
// the second of exactly two items no window is shown. SENDFAX=P: the
// button. Another value changes nothing. Refused where the host sends no
// fax (the control), so the tag is drawn as text.
TagResult doTagSendFax(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
