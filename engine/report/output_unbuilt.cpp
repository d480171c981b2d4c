// What the output needs of features that are not built yet: the table
// ruler's grid and HTML pages. Each definition moves into the file of its
// feature when that feature lands.
#include "output.h"

#include "interpreter.h"

namespace lumeck {

void closeTableGrid(Interpreter&) {}
void htmlNextPage(Interpreter&) {}
void htmlEndPage(Interpreter&) {}

}  // namespace lumeck
