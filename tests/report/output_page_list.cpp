// The PAGES= list as intervals: which pages direct printing sends, and
// whether a later page is still to come.
#include "report/output_pages.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace lumeck;

// An empty list stands for the whole report, so the answer depends on neither the page nor the
// total: even page 5 of 5 reports more to come. A caller must not read that answer as proof that
// another page exists.
TEST(PageList, EmptyListListsEveryPageAndMoreAlwaysFollow) {
    EXPECT_TRUE(pageListed("", 1));
    EXPECT_TRUE(pageListed("", 1000000));
    EXPECT_TRUE(morePagesListed("", 5, 5));
}

// Blanks around numbers are ignored, entries that are not numbers are dropped without spoiling the
// rest ("x,3" still lists 3), and a reversed range such as 9-3 lists nothing. An upper bound too
// large for 64 bits still counts as a very high end, so 5-99999999999999999999 covers page 2^40.
TEST(PageList, SinglePagesAndRanges) {
    struct Case { const char* list; long long page; bool listed; };
    for (const Case& c : std::vector<Case>{
             {"2,4", 1, false}, {"2,4", 2, true}, {"2,4", 3, false}, {"2,4", 4, true},
             {"2,4", 5, false}, {"1,7-9", 1, true}, {"1,7-9", 6, false}, {"1,7-9", 7, true},
             {"1,7-9", 9, true}, {"1,7-9", 10, false}, {"3-7", 2, false}, {"3-7", 5, true},
             {"9-3", 5, false}, {" 2 , 4 ", 4, true}, {"x,3", 3, true}, {"x,3", 1, false},
             {"1-2000000000", 1999999999, true}, {"1-2000000000", 2000000001, false},
             {"5-99999999999999999999", 1LL << 40, true}, {"3,1-2,abc,,7-5", 2, true},
             {"3,1-2,abc,,7-5", 3, true}, {"3,1-2,abc,,7-5", 6, false}}) {
        EXPECT_EQ(pageListed(c.list, c.page), c.listed) << c.list << " page " << c.page;
    }
}

// The total cuts the list off: with "1,7-9" nothing follows page 1 of 5, but page 7 follows it
// when there are 7. The last row must come out false without stepping past the largest long long.
TEST(PageList, MorePagesListedLooksOnlyUpToTheLastPage) {
    struct Case { const char* list; long long page; long long total; bool more; };
    for (const Case& c : std::vector<Case>{
             {"2,4", 1, 5, true},     // page 2 is still to come
             {"2,4", 2, 5, true},     // page 4
             {"2,4", 4, 5, false},    // no sheet after page 4
             {"1,7-9", 1, 5, false},  // 7-9 lie beyond the five pages
             {"1,7-9", 1, 7, true},
             {"1,7-9", 7, 9, true},
             {"1,7-9", 9, 20, false},
             {"3-7", 6, 6, false},
             {"1-2000000000", 1, 2000000000, true},
             {"1-2000000000", 1999999999, 2000000000, true},
             {"1-2000000000", 2000000000, 2000000000, false},
             {"5", LLONG_MAX, LLONG_MAX, false}}) {
        EXPECT_EQ(morePagesListed(c.list, c.page, c.total), c.more)
            << c.list << " page " << c.page << " of " << c.total;
    }
}
