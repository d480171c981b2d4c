// The M handler's merge tag: MERGE-NEXT reads the next record of the merge
// data file. MODAL= with a value other than NO or FALSE also ends here and
// is refused, as is every other M tag until the mail tags land.
#include "merge_tags.h"

#include "interpreter.h"

namespace lumeck {

TagResult doTagMergeNext(Interpreter& interp, const std::string&) {
    if (interp.tagName() != "MERGE-NEXT") return TagResult::NotMine;
    return interp.mergeNext() ? TagResult::Accepted : TagResult::Refused;
}

}  // namespace lumeck
