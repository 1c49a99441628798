// The four BSIM4 versions' model tables as the family's rows make them:
// the given bits each version derives (one per parameter, nmos and pmos
// sharing the channel type's, all within the record's words), and the
// given tests by field that compile only for a field the version has a
// row for.
#include "devices/bsim4/bsim4/bsim4_kind.h"
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using M = B4model;

// Whether a kind's code may test the given flag of a field: a field its
// table has no row for does not compile (the constraint of B4given), so
// the kinds' shared steps test such a field only inside an
// `if constexpr` on the version, or through B4givenIfAny, which a field no
// version has a row for does not pass either.
template <class K, auto Field> constexpr bool testable = requires(const M* m) { B4given<K, Field>(m); };
template <class K, auto Field> constexpr bool testableIfAny = requires(const M* m) { B4givenIfAny<K, Field>(m); };

TEST(B4Tables, AGivenTestCompilesOnlyForTheVersionsRows)
{
    // toxe: every version; ud: from 4.5; phig and njtsd: from 4.6; dvtp2:
    // 4.7 alone; rbps0: not 4.4.
    static_assert(testable<BSIM4v4kind, &M::toxe> && testable<BSIM4kind, &M::toxe>);
    static_assert(!testable<BSIM4v4kind, &M::ud> && testable<BSIM4v5kind, &M::ud>);
    static_assert(!testable<BSIM4v5kind, &M::phig> && testable<BSIM4v6kind, &M::phig>);
    static_assert(!testable<BSIM4v5kind, &M::njtsd> && testable<BSIM4kind, &M::njtsd>);
    static_assert(!testable<BSIM4v6kind, &M::dvtp2> && testable<BSIM4kind, &M::dvtp2>);
    static_assert(!testable<BSIM4v4kind, &M::rbps0> && testable<BSIM4v5kind, &M::rbps0>);
    // The temperature pass's values, and the coefficient arrays, are no
    // parameter: no version tests them, not even where the version lacks
    // the row.
    static_assert(!testable<BSIM4kind, &M::vtm0> && !testable<BSIM4kind, &M::coxe>);
    static_assert(testableIfAny<BSIM4v4kind, &M::rbps0> && !testableIfAny<BSIM4v4kind, &M::vtm0>);
    // The instance tables likewise: 4.4 has no scattering distances.
    static_assert(DevHasGivenFlag<BSIM4v5instanceTable, &BSIM4v5instance::sca>);
    static_assert(!DevHasGivenFlag<BSIM4v4instanceTable, &BSIM4v4instance::sca>);
    static_assert(!DevHasGivenFlag<BSIM4v6instanceTable, &BSIM4v6instance::off>, "off has no flag");
    // Where the version lacks the row, B4givenIfAny says not given.
    M model {};
    EXPECT_FALSE((B4givenIfAny<BSIM4v4kind, &M::rbps0>(&model)));
}

// Columns: kind, its model table, its instance table, the instance
// record's given words.
struct Tables {
    const char* kind;
    const DevParamTable<B4model>& model;
    DevTableView instance;
    int instanceWords;
};

// Each settable row has a bit no other row has, but pmos nmos's; the bits
// are 0 ... n - 1 and fit the record; no row stores where another with a
// bit of its own does.
TEST(B4Tables, EachVersionDerivesOneBitPerParameter)
{
    const Tables tables[] = {
        { "BSIM4", B4modelTableOf<BSIM4kind>, BSIM4slots::instanceView, BSIM4_INSTANCE_GIVEN_WORDS },
        { "BSIM4v6", B4modelTableOf<BSIM4v6kind>, BSIM4v6slots::instanceView, BSIM4v6_INSTANCE_GIVEN_WORDS },
        { "BSIM4v5", B4modelTableOf<BSIM4v5kind>, BSIM4v5slots::instanceView, BSIM4v5_INSTANCE_GIVEN_WORDS },
        { "BSIM4v4", B4modelTableOf<BSIM4v4kind>, BSIM4v4slots::instanceView, BSIM4v4_INSTANCE_GIVEN_WORDS },
    };
    for (const Tables& t : tables) {
        std::set<int> bits;
        int settable = 0;
        for (int i = 0; i < t.model.count; i++) {
            const DevParamRow<B4model>& row = t.model.rows[i];
            if ((row.type & PARM_IN) && !(row.type & PARM_ALIAS)) {
                settable++;
                EXPECT_GE(row.given, 0) << t.kind << " " << row.keyword;
                bits.insert(row.given);
            }
        }
        EXPECT_EQ(static_cast<int>(bits.size()), settable - 1) << t.kind << ": pmos shares nmos's bit";
        EXPECT_EQ(*bits.begin(), 0) << t.kind;
        EXPECT_EQ(*bits.rbegin(), settable - 2) << t.kind;
        EXPECT_LE(DEVgivenBitCount(t.model), 32 * B4_MODEL_GIVEN_WORDS) << t.kind;
        EXPECT_EQ(DEVfirstSharedStore(t.model), -1) << t.kind;
        int flagged = 0;
        for (int i = 0; i < t.instance.count; i++)
            flagged += t.instance.hasGivenFlag(i) ? 1 : 0;
        EXPECT_LE(flagged + 3, 32 * t.instanceWords) << t.kind << ": the rows and the three initial voltages";
    }
    EXPECT_EQ(DEVfirstSharedStore(BSIM4instanceTable), -1);
    EXPECT_EQ(DEVfirstSharedStore(BSIM4v6instanceTable), -1);
    EXPECT_EQ(DEVfirstSharedStore(BSIM4v5instanceTable), -1);
    EXPECT_EQ(DEVfirstSharedStore(BSIM4v4instanceTable), -1);
}

} // namespace
