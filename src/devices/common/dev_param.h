// The parameter tables of a device kind, written once as rows of the kit.
//
// A kind writes each of its tables (instance, model) as one constexpr array
// of DevParamRow<Record>: the keyword, id, type word and description of the
// ParamDescriptor row, and where the value lives. From it come
//   1. the ParamDescriptor array the descriptor points at (DEVdescriptors),
//   2. the compile-time checks of the ids and keywords (DEVfirstBadId,
//      DEVfirstRepeatedKeyword, to be static_asserted negative),
//   3. the walkers that set and ask a row by id and apply the defaults
//      (DEVsetParam, DEVaskParam, DEVapplyDefaults), so that the kind's own
//      set and ask operations switch only on the rows it computes or that
//      have side effects (DevPlace::Kind, DEV_KIND_SETS, DEV_KIND_ASKS):
//
//        ErrorCode DIOsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
//        {
//            auto* here = reinterpret_cast<DiodeInstance*>(instance);
//            ErrorCode done = DEVsetParam(DIOinstanceTable, here, id, value);
//            if (done != DEV_KIND_ROW)
//                return done;
//            switch (id) { ... the kind's rows ... }
//        }
//
// Given flags: a row names a bit of the record's given words (a member
// `unsigned given[W]`, bit b in word b / 32, as many words as the table
// needs), or an int field of its own that setting makes 1, or neither.
// Aliases (PARM_ALIAS) follow the row whose id they share, or precede it
// (a table that lists an alias keyword first); another row may repeat an
// earlier id only when it says so (sameId). The walkers act on the first
// row of an id that is not an alias. A set of a row without PARM_IN and an ask of a
// row without PARM_OUT give ERR_NO_PARAM, as an unknown id does.
//
// A family (one model in several versions, each version a kind of its
// own) writes each parameter once, as one field and one row:
//   1. one record per table for the whole family, the union of its
//      versions' fields; a version's code reads only its own;
//   2. one list of rows in the order of the newest table. A row carries
//      the versions it exists in (.in(mask), a bit per version; none: all),
//      its default where that holds in some versions only
//      (.byDefault(value, mask)), and the id the card tools fix. A row that
//      differs between versions in more than its id, its text or whether it
//      has a default is written once per variant, with disjoint masks;
//   3. the binned values once, with their versions (dev_binning.h);
//   4. a version's table, at compile time: DEVrowsIn<List, VERSION>() and
//      DEVbinnedRowsIn, joined; then only what the version spells
//      otherwise (DEVoverride: its ids and texts), or DEVnumberIds when its
//      ids follow its table order; then DEVderiveGiven. No given bit and no
//      given-bit enum is written by hand;
//   5. code asks a flag by field, DEVisGiven<Table, &Record::field>(record),
//      so a field the version has no row for does not compile; what a
//      version does otherwise is an `if constexpr` on its traits, where it
//      acts.
// The sections at the end of this file hold the pieces. The BSIM4 family
// is the example: src/devices/bsim4/common/b4_records.h (the records),
// b4_model_rows.h (the one list: rows with .in(B4_SINCE46) and the like,
// the variants of ud and beta0, the binned values, the 4.5 kind's ids and
// text as overrides), b4_tables.h (a version's table from its traits),
// bsim4/bsim4_kind.h (4.7: ids in table order, nine texts of its own) and
// b4_defaults.h (the defaults, their version branches as `if constexpr`).
// A family whose versions share one kind's code (B3SOI's PD, FD and DD)
// writes its list the same way; a kind of one version with a thousand
// parameters (B4SOI) writes one list and DEVnumberIds or its ids, and
// lets DEVderiveGiven number its flags.
#pragma once

#include "circuit/circuit.h"
#include "circuit/param.h"
#include "circuit/util/constants.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_ask.h"

#include <array>
#include <cstddef>
#include <type_traits>

// Where a row's value lives.
enum class DevPlace : unsigned char {
    Kind, // the kind's own switch sets and asks it (a computed value, a side effect)
    None, // set: accepted without effect; ask: succeeds without writing a value
    Real, // a double field
    Integer, // an int field
    Text, // a char* field: the text or uid as given (not copied)
    RealVector, // a double* field and its int count: set copies the values, ask answers the record's
    FlagBit, // the bit `slot` of the given words: set to (value != 0), asked as 0 or 1
    State, // ask only: state vector 0 at the instance's stateBase + slot (0 without state vectors)
    Terminal, // ask only: the equation number bound to terminal slot + 1
    RealAt, // a double `offset` bytes into the record (an element of a field array: generated rows)
};

// Row attributes.
enum : unsigned {
    DEV_CELSIUS = 0x1, // given and asked in degrees Celsius, kept in kelvin
    DEV_TIMES_M = 0x2, // asked times the table's multiplier field
    DEV_AC_CURRENT = 0x4, // refused during AC with ERR_ASK_CURRENT (the table's text and routine)
    DEV_AC_POWER = 0x8, // refused during AC with ERR_ASK_POWER
    DEV_DEFAULT = 0x10, // DEVapplyDefaults stores defaultValue when the row is not given
    DEV_KIND_SETS = 0x20, // the kind sets it; the kit asks it from its place
    DEV_KIND_ASKS = 0x40, // the kit sets it at its place; the kind asks it
    DEV_SAME_ID = 0x80, // repeats the id of an earlier row on purpose (not an alias)
    DEV_NO_GIVEN_FLAG = 0x100, // a derived table gives it no given bit (a flag such as "off")
};

enum : int { DEV_NO_GIVEN = -1 };

// What DEVsetParam and DEVaskParam give for a row the kind handles itself.
constexpr ErrorCode DEV_KIND_ROW = -100;

template <typename R> struct DevParamRow {
    const char* keyword;
    int id;
    ParamType type;
    const char* description;
    DevPlace place = DevPlace::Kind;
    double R::*realField = nullptr;
    int R::*intField = nullptr;
    char* R::*textField = nullptr;
    double* R::*vectorField = nullptr;
    int R::*countField = nullptr;
    int slot = 0; // FlagBit: the bit; State: the slot; Terminal: the terminal index
    int given = DEV_NO_GIVEN; // bit of the record's given words
    int R::*givenField = nullptr; // or an int field made 1 by a set
    unsigned attributes = 0;
    double defaultValue = 0.0;
    std::size_t offset = 0; // RealAt: bytes from the record's start
    unsigned versions = 0; // the family's versions the row exists in (a mask); 0: every one
    unsigned defaultVersions = 0; // those of them whose default is defaultValue; 0: every one

    // The row forms, one per place.
    static constexpr DevParamRow kind(const char* k, int id, ParamType t, const char* d, int given = DEV_NO_GIVEN)
    {
        DevParamRow r { k, id, t, d };
        r.given = given;
        return r;
    }
    static constexpr DevParamRow alias(const char* k, int id, ParamType t, const char* d = nullptr)
    {
        return DevParamRow { k, id, t, d };
    }
    static constexpr DevParamRow sameId(const char* k, int id, ParamType t, const char* d)
    {
        DevParamRow r { k, id, t, d };
        r.attributes = DEV_SAME_ID;
        return r;
    }
    static constexpr DevParamRow none(const char* k, int id, ParamType t, const char* d)
    {
        DevParamRow r { k, id, t, d };
        r.place = DevPlace::None;
        return r;
    }
    static constexpr DevParamRow real(
        const char* k, int id, ParamType t, const char* d, double R::*field, int given = DEV_NO_GIVEN)
    {
        DevParamRow r { k, id, t, d, DevPlace::Real };
        r.realField = field;
        r.given = given;
        return r;
    }
    static constexpr DevParamRow integer(
        const char* k, int id, ParamType t, const char* d, int R::*field, int given = DEV_NO_GIVEN)
    {
        DevParamRow r { k, id, t, d, DevPlace::Integer };
        r.intField = field;
        r.given = given;
        return r;
    }
    static constexpr DevParamRow text(
        const char* k, int id, ParamType t, const char* d, char* R::*field, int given = DEV_NO_GIVEN)
    {
        DevParamRow r { k, id, t, d, DevPlace::Text };
        r.textField = field;
        r.given = given;
        return r;
    }
    static constexpr DevParamRow vector(
        const char* k, int id, ParamType t, const char* d, double* R::*field, int R::*count, int given = DEV_NO_GIVEN)
    {
        DevParamRow r { k, id, t, d, DevPlace::RealVector };
        r.vectorField = field;
        r.countField = count;
        r.given = given;
        return r;
    }
    static constexpr DevParamRow realAt(
        const char* k, int id, ParamType t, const char* d, std::size_t byteOffset, int given = DEV_NO_GIVEN)
    {
        DevParamRow r { k, id, t, d, DevPlace::RealAt };
        r.offset = byteOffset;
        r.given = given;
        return r;
    }
    static constexpr DevParamRow flagBit(const char* k, int id, ParamType t, const char* d, int bit)
    {
        DevParamRow r { k, id, t, d, DevPlace::FlagBit };
        r.slot = bit;
        return r;
    }
    static constexpr DevParamRow state(const char* k, int id, ParamType t, const char* d, int stateSlot)
    {
        DevParamRow r { k, id, t, d, DevPlace::State };
        r.slot = stateSlot;
        return r;
    }
    static constexpr DevParamRow terminal(const char* k, int id, ParamType t, const char* d, int index)
    {
        DevParamRow r { k, id, t, d, DevPlace::Terminal };
        r.slot = index;
        return r;
    }

    // Attributes, chained after the form.
    constexpr DevParamRow byDefault(double value, unsigned inVersions = 0) const
    {
        DevParamRow r = *this;
        r.attributes |= DEV_DEFAULT;
        r.defaultValue = value;
        r.defaultVersions = inVersions;
        return r;
    }
    // The versions of the family the row exists in.
    constexpr DevParamRow in(unsigned versionMask) const
    {
        DevParamRow r = *this;
        r.versions = versionMask;
        return r;
    }
    // A kind row whose given flag is that of a field (nmos and pmos both
    // give the channel type): derived tables give it that field's bit.
    constexpr DevParamRow givenAs(int R::*field) const
    {
        DevParamRow r = *this;
        r.intField = field;
        return r;
    }
    constexpr DevParamRow noGivenFlag() const
    {
        return with(DEV_NO_GIVEN_FLAG);
    }
    constexpr DevParamRow celsius() const
    {
        return with(DEV_CELSIUS);
    }
    constexpr DevParamRow timesM() const
    {
        return with(DEV_TIMES_M);
    }
    constexpr DevParamRow acRefused(ErrorCode code) const
    {
        return with(code == ERR_ASK_CURRENT ? DEV_AC_CURRENT : DEV_AC_POWER);
    }
    constexpr DevParamRow kindSets() const
    {
        return with(DEV_KIND_SETS);
    }
    constexpr DevParamRow kindAsks() const
    {
        return with(DEV_KIND_ASKS);
    }
    constexpr DevParamRow givenBy(int R::*field) const
    {
        DevParamRow r = *this;
        r.givenField = field;
        return r;
    }
    constexpr DevParamRow with(unsigned attribute) const
    {
        DevParamRow r = *this;
        r.attributes |= attribute;
        return r;
    }
};

// A kind's table: its rows, the routine and text of its AC refusals, and
// the multiplier field of the DEV_TIMES_M rows (null when none).
// A derived table may list fields that no row sets but the kind's own
// switch does (values set by ids without a row): their given bits follow
// the rows' (givenOnly[k] has bit DEVgivenBitCount(rows) + k).
template <typename R> struct DevParamTable {
    const DevParamRow<R>* rows;
    int count;
    const char* routine = nullptr;
    const char* acText = DEV_AC_ASK_TEXT;
    double R::*multiplier = nullptr;
    double R::* const* givenOnly = nullptr;
    int givenOnlyCount = 0;
};

// The ParamDescriptor rows of a table, in its order.
template <typename R, std::size_t N>
constexpr std::array<ParamDescriptor, N> DEVdescriptors(const std::array<DevParamRow<R>, N>& rows)
{
    std::array<ParamDescriptor, N> out {};
    for (std::size_t i = 0; i < N; i++)
        out[i] = ParamDescriptor { rows[i].keyword, rows[i].id, rows[i].type, rows[i].description };
    return out;
}

template <typename R, std::size_t N>
constexpr std::array<ParamDescriptor, N> DEVdescriptors(const DevParamRow<R> (&rows)[N])
{
    std::array<ParamDescriptor, N> out {};
    for (std::size_t i = 0; i < N; i++)
        out[i] = ParamDescriptor { rows[i].keyword, rows[i].id, rows[i].type, rows[i].description };
    return out;
}

namespace dev_param_detail {

// At compile time the texts are read without a null test: a sanitizer
// build cannot test the address of a text inside an inline object (the
// generated binned keywords) against null there, and a null text would
// stop the compile anyway.
constexpr bool DEVsameText(const char* a, const char* b)
{
    if (!std::is_constant_evaluated() && (!a || !b))
        return a == b;
    for (; *a && *a == *b; a++, b++) { }
    return *a == *b;
}

inline bool DEVgivenBit(const unsigned* words, int bit)
{
    return (words[bit >> 5] >> (bit & 31)) & 1u;
}

} // namespace dev_param_detail

// The first row whose id repeats an earlier one without being an alias
// right after a row of that id, or a sameId row; an alias row that neither
// follows a row of its id nor precedes the first one counts too. -1 when
// the ids are sound.
template <typename Rows> constexpr int DEVfirstBadIdOf(const Rows& rows, std::size_t N)
{
    for (std::size_t i = 0; i < N; i++) {
        bool seen = false;
        for (std::size_t j = 0; j < i; j++)
            seen = seen || (rows[j].id == rows[i].id && !(rows[j].type & PARM_ALIAS));
        const bool alias = rows[i].type & PARM_ALIAS;
        const bool afterItsRow = i > 0 && rows[i - 1].id == rows[i].id;
        bool beforeItsRow = false;
        for (std::size_t j = i + 1; j < N && !seen; j++)
            beforeItsRow = beforeItsRow || (rows[j].id == rows[i].id && !(rows[j].type & PARM_ALIAS));
        if (alias && !afterItsRow && !beforeItsRow)
            return static_cast<int>(i);
        if (seen && !alias && !(rows[i].attributes & DEV_SAME_ID))
            return static_cast<int>(i);
        if ((rows[i].attributes & DEV_SAME_ID) && !seen)
            return static_cast<int>(i);
    }
    return -1;
}

template <typename R, std::size_t N> constexpr int DEVfirstBadId(const DevParamRow<R> (&rows)[N])
{
    return DEVfirstBadIdOf(rows, N);
}
template <typename R, std::size_t N> constexpr int DEVfirstBadId(const std::array<DevParamRow<R>, N>& rows)
{
    return DEVfirstBadIdOf(rows, N);
}

// The first row whose keyword an earlier row of the same direction (both
// settable, or both askable) already has; -1 when none.
template <typename Rows> constexpr int DEVfirstRepeatedKeywordOf(const Rows& rows, std::size_t N)
{
    for (std::size_t i = 0; i < N; i++) {
        for (std::size_t j = 0; j < i; j++) {
            const ParamType shared = rows[i].type & rows[j].type & (PARM_IN | PARM_OUT);
            if (shared && dev_param_detail::DEVsameText(rows[i].keyword, rows[j].keyword))
                return static_cast<int>(i);
        }
    }
    return -1;
}

template <typename R, std::size_t N> constexpr int DEVfirstRepeatedKeyword(const DevParamRow<R> (&rows)[N])
{
    return DEVfirstRepeatedKeywordOf(rows, N);
}
template <typename R, std::size_t N>
constexpr int DEVfirstRepeatedKeyword(const std::array<DevParamRow<R>, N>& rows)
{
    return DEVfirstRepeatedKeywordOf(rows, N);
}

// Whether the given bit `bit` of a record's given words is set.
inline bool DEVgiven(const unsigned* words, int bit)
{
    return dev_param_detail::DEVgivenBit(words, bit);
}

inline void DEVmarkGiven(unsigned* words, int bit)
{
    words[bit >> 5] |= 1u << (bit & 31);
}

// The double of a RealAt row.
template <typename R> double* DEVrealAt(R* record, std::size_t offset)
{
    return reinterpret_cast<double*>(reinterpret_cast<unsigned char*>(record) + offset);
}
template <typename R> const double* DEVrealAt(const R* record, std::size_t offset)
{
    return reinterpret_cast<const double*>(reinterpret_cast<const unsigned char*>(record) + offset);
}

// The first row of an id that is not an alias, or null.
template <typename R> const DevParamRow<R>* DEVfindRow(const DevParamTable<R>& table, int id)
{
    for (int i = 0; i < table.count; i++) {
        if (table.rows[i].id == id && !(table.rows[i].type & PARM_ALIAS))
            return &table.rows[i];
    }
    return nullptr;
}

// Whether the row has been given on the record (false for a row without a
// given flag).
template <typename R> bool DEVrowGiven(const DevParamRow<R>& row, const R* record)
{
    if (row.givenField)
        return record->*row.givenField != 0;
    if constexpr (requires { record->given[0]; }) {
        if (row.given >= 0)
            return DEVgiven(record->given, row.given);
    }
    return false;
}

template <typename R> void DEVmarkRowGiven(const DevParamRow<R>& row, R* record)
{
    if (row.givenField)
        record->*row.givenField = 1;
    if constexpr (requires { record->given[0]; }) {
        if (row.given >= 0)
            DEVmarkGiven(record->given, row.given);
    }
}

// Sets the row of `id` from the value: ERR_OK, ERR_NO_PARAM (no such row,
// or it cannot be set), or DEV_KIND_ROW for a row the kind sets itself.
template <typename R> ErrorCode DEVsetParam(const DevParamTable<R>& table, R* record, int id, const ParamValue* value)
{
    const DevParamRow<R>* row = DEVfindRow(table, id);
    if (!row || !(row->type & PARM_IN))
        return ERR_NO_PARAM;
    if (row->attributes & DEV_KIND_SETS)
        return DEV_KIND_ROW;
    switch (row->place) {
    case DevPlace::Kind: return DEV_KIND_ROW;
    case DevPlace::None: return ERR_OK;
    case DevPlace::Real:
        record->*row->realField = (row->attributes & DEV_CELSIUS) ? value->rValue + PHYS_KELVIN_OFFSET : value->rValue;
        break;
    case DevPlace::RealAt: *DEVrealAt(record, row->offset) = value->rValue; break;
    case DevPlace::Integer: record->*row->intField = value->iValue; break;
    case DevPlace::Text: record->*row->textField = value->sValue; break;
    case DevPlace::RealVector: {
        const int n = value->v.numValue > 0 ? value->v.numValue : 0;
        mem_release(record->*row->vectorField);
        record->*row->vectorField = nullptr;
        if (n > 0) {
            record->*row->vectorField = mem_alloc_array<double>(static_cast<std::size_t>(n));
            mem_copy_bytes(record->*row->vectorField, value->v.vec.rVec, static_cast<std::size_t>(n) * sizeof(double));
        }
        record->*row->countField = n;
        break;
    }
    case DevPlace::FlagBit:
        if constexpr (requires { record->given[0]; }) {
            const unsigned mask = 1u << (row->slot & 31);
            if (value->iValue)
                record->given[row->slot >> 5] |= mask;
            else
                record->given[row->slot >> 5] &= ~mask;
        }
        return ERR_OK;
    case DevPlace::State:
    case DevPlace::Terminal: return ERR_NO_PARAM;
    }
    DEVmarkRowGiven(*row, record);
    return ERR_OK;
}

// Asks the row of `id` into the value: ERR_OK, ERR_NO_PARAM (no such row, or
// it cannot be asked), the AC refusal of its row, or DEV_KIND_ROW for a row
// the kind asks itself. The circuit may be null (no states, no analysis).
template <typename R>
ErrorCode DEVaskParam(
    const DevParamTable<R>& table, const CircuitRecord* circuit, const R* record, int id, ParamValue* value)
{
    const DevParamRow<R>* row = DEVfindRow(table, id);
    if (!row || !(row->type & PARM_OUT))
        return ERR_NO_PARAM;
    if (row->attributes & (DEV_AC_CURRENT | DEV_AC_POWER)) {
        const ErrorCode code = (row->attributes & DEV_AC_CURRENT) ? ERR_ASK_CURRENT : ERR_ASK_POWER;
        if (ErrorCode refused = DEVrefuseDuringAc(circuit, code, table.routine, table.acText))
            return refused;
    }
    if (row->attributes & DEV_KIND_ASKS)
        return DEV_KIND_ROW;
    switch (row->place) {
    case DevPlace::Kind: return DEV_KIND_ROW;
    case DevPlace::None: return ERR_OK;
    case DevPlace::Real: {
        double x = record->*row->realField;
        if (row->attributes & DEV_CELSIUS)
            x -= PHYS_KELVIN_OFFSET;
        if (row->attributes & DEV_TIMES_M)
            x *= record->*table.multiplier;
        value->rValue = x;
        return ERR_OK;
    }
    case DevPlace::RealAt: value->rValue = *DEVrealAt(record, row->offset); return ERR_OK;
    case DevPlace::Integer: value->iValue = record->*row->intField; return ERR_OK;
    case DevPlace::Text: value->sValue = record->*row->textField; return ERR_OK;
    case DevPlace::RealVector:
        // The answer points into the record: the caller copies what it keeps.
        value->v.numValue = record->*row->countField;
        value->v.vec.rVec = record->*row->vectorField;
        return ERR_OK;
    case DevPlace::FlagBit:
        if constexpr (requires { record->given[0]; })
            value->iValue = DEVgiven(record->given, row->slot) ? 1 : 0;
        return ERR_OK;
    case DevPlace::State: {
        const auto* header = reinterpret_cast<const InstanceHeader*>(record);
        const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
        double x = state0 ? state0[header->stateBase + row->slot] : 0.0;
        if (row->attributes & DEV_TIMES_M)
            x *= record->*table.multiplier;
        value->rValue = x;
        return ERR_OK;
    }
    case DevPlace::Terminal:
        value->iValue = reinterpret_cast<const InstanceHeader*>(record)->terminalNodes[row->slot];
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}

// For a kind with no rows of its own to set or ask: a DEV_KIND_ROW answer
// (a row the table leaves to the kind, such as a card's type word) is
// ERR_NO_PARAM, as an unknown id is; any other answer stands.
constexpr ErrorCode DEVnoKindRow(ErrorCode done)
{
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}

// DEVsetParam and DEVaskParam for a kind whose set or ask is the table's alone.
template <typename R>
ErrorCode DEVsetRowsOnly(const DevParamTable<R>& table, R* record, int id, const ParamValue* value)
{
    return DEVnoKindRow(DEVsetParam(table, record, id, value));
}

template <typename R>
ErrorCode DEVaskRowsOnly(
    const DevParamTable<R>& table, const CircuitRecord* circuit, const R* record, int id, ParamValue* value)
{
    return DEVnoKindRow(DEVaskParam(table, circuit, record, id, value));
}

// Stores the default of every row that has one and is not given, in table
// order (integer places take the default as an integer).
template <typename R> void DEVapplyDefaults(const DevParamTable<R>& table, R* record)
{
    for (int i = 0; i < table.count; i++) {
        const DevParamRow<R>& row = table.rows[i];
        if (!(row.attributes & DEV_DEFAULT) || DEVrowGiven(row, record))
            continue;
        if (row.place == DevPlace::Real)
            record->*row.realField = row.defaultValue;
        else if (row.place == DevPlace::RealAt)
            *DEVrealAt(record, row.offset) = row.defaultValue;
        else if (row.place == DevPlace::Integer)
            record->*row.intField = static_cast<int>(row.defaultValue);
    }
}

// A table seen without its record type, for the test harness: the default
// column and the given flags by row index (the rows of the descriptor's
// ParamDescriptor array, in the same order).
struct DevTableView {
    int count;
    bool (*hasDefault)(int row);
    double (*defaultOf)(int row);
    bool (*hasGivenFlag)(int row);
    bool (*isGiven)(const void* record, int row);
    DevPlace (*placeOf)(int row);
};

template <typename T> struct DevRecordOf;
template <typename R> struct DevRecordOf<DevParamTable<R>> {
    using type = R;
};

// The set operation of a kind whose set is its table's alone, for the
// descriptor's slot: DEVsetRowsOp<XXtable>.
template <const auto& Table> ErrorCode DEVsetRowsOp(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    using Record = typename DevRecordOf<std::remove_cvref_t<decltype(Table)>>::type;
    return DEVsetRowsOnly(Table, reinterpret_cast<Record*>(instance), id, value);
}

// The view of a table object: const DevTableView DIOmodelView = DEVtableView<DIOmodelTable>();
template <const auto& Table> constexpr DevTableView DEVtableView()
{
    using Record = typename DevRecordOf<std::remove_cvref_t<decltype(Table)>>::type;
    return DevTableView {
        Table.count,
        [](int i) { return (Table.rows[i].attributes & DEV_DEFAULT) != 0; },
        [](int i) { return Table.rows[i].defaultValue; },
        [](int i) {
            if constexpr (requires(const Record* r) { r->given[0]; })
                return Table.rows[i].givenField != nullptr || Table.rows[i].given >= 0;
            return Table.rows[i].givenField != nullptr;
        },
        [](const void* record, int i) { return DEVrowGiven(Table.rows[i], static_cast<const Record*>(record)); },
        [](int i) { return Table.rows[i].place; },
    };
}

// --- Families: one list, a table per version -----------------------------
//
// The rows of a family list carry the versions they exist in (in(mask),
// a bit per version of the family; no mask: every version) and, where a
// default holds in some of them only, byDefault(value, mask). A kind's
// table is the list filtered to its version at compile time:
//   constexpr auto rows = DEVrowsIn<FamilyRows, VERSION_BIT>();
// (DEVversionCount counts, DEVversionRows fills the std::array). A row not
// in the version is left out; a default not in it is dropped.

constexpr bool DEVinVersion(unsigned versions, unsigned version)
{
    return versions == 0 || (versions & version) != 0;
}

template <typename Rows> constexpr std::size_t DEVversionCountOf(const Rows& rows, std::size_t n, unsigned version)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; i++)
        count += DEVinVersion(rows[i].versions, version) ? 1 : 0;
    return count;
}

template <typename R, std::size_t N> constexpr std::size_t DEVversionCount(const DevParamRow<R> (&rows)[N], unsigned version)
{
    return DEVversionCountOf(rows, N, version);
}

template <std::size_t Count, typename R, std::size_t N>
constexpr std::array<DevParamRow<R>, Count> DEVversionRows(const DevParamRow<R> (&rows)[N], unsigned version)
{
    std::array<DevParamRow<R>, Count> out {};
    std::size_t at = 0;
    for (std::size_t i = 0; i < N; i++) {
        if (!DEVinVersion(rows[i].versions, version))
            continue;
        DevParamRow<R> row = rows[i];
        if ((row.attributes & DEV_DEFAULT) && !DEVinVersion(row.defaultVersions, version)) {
            row.attributes &= ~unsigned(DEV_DEFAULT);
            row.defaultValue = 0.0;
        }
        out[at++] = row;
    }
    return out;
}

template <const auto& Rows, unsigned Version> constexpr auto DEVrowsIn()
{
    constexpr std::size_t count = DEVversionCount(Rows, Version);
    return DEVversionRows<count>(Rows, Version);
}

// --- Given bits derived from the rows -------------------------------------
//
// DEVderiveGiven numbers the given bits of a table in row order: a row
// takes a bit when it can be set, is no alias, names where its value lives
// (a field, or a RealAt offset; a kind row through givenAs) and is not
// noGivenFlag; a kind row naming the field of an earlier row takes that
// row's bit. Any other row storing where an earlier one does would get a
// bit of its own that the lookups by field do not see: DEVfirstSharedStore
// finds it (a table's test runs it; at compile time it costs too much for
// large tables). A derived table writes no bit by hand and has no FlagBit
// rows (they would share the given words); either fails to compile.
//
// Code that tests a flag asks by field, and a field without a row of the
// table fails to compile (DEVisGiven's constraint):
//   if (!DEVisGiven<BSIM4v6instanceTable, &BSIM4v6instance::nrd>(here)) ...
//   DEVmarkGivenOf<Table, &Record::field>(record);
// DEVgivenBitOf / DEVgivenBitAt are the lookups (-1 without a row);
// DEVidOf / DEVidAt / DEVidOfKeyword give a row's id the same way.

namespace dev_param_detail {

template <typename R> constexpr bool DEVhasStore(const DevParamRow<R>& r)
{
    return r.realField || r.intField || r.textField || r.vectorField || r.place == DevPlace::RealAt;
}

template <typename R> constexpr bool DEVsameStore(const DevParamRow<R>& a, const DevParamRow<R>& b)
{
    if (a.place == DevPlace::RealAt || b.place == DevPlace::RealAt)
        return a.place == b.place && a.offset == b.offset;
    return (a.realField && a.realField == b.realField) || (a.intField && a.intField == b.intField)
        || (a.textField && a.textField == b.textField) || (a.vectorField && a.vectorField == b.vectorField);
}

template <typename R> constexpr bool DEVtakesGivenBit(const DevParamRow<R>& r)
{
    return (r.type & PARM_IN) && !(r.type & PARM_ALIAS) && !(r.attributes & DEV_NO_GIVEN_FLAG) && !r.givenField
        && DEVhasStore(r);
}

template <typename R, typename T> constexpr bool DEVrowStores(const DevParamRow<R>& row, T R::*field)
{
    if (row.type & PARM_ALIAS)
        return false;
    if constexpr (std::is_same_v<T, double>)
        return row.realField == field;
    else if constexpr (std::is_same_v<T, int>)
        return row.intField == field;
    else if constexpr (std::is_same_v<T, char*>)
        return row.textField == field;
    else if constexpr (std::is_same_v<T, double*>)
        return row.vectorField == field;
    else
        return false;
}

// Reached only by a faulty table during constant evaluation: the
// compiler names this call in its error.
inline void DEVtableFault(const char*) { }

} // namespace dev_param_detail

template <typename R, std::size_t N> constexpr std::array<DevParamRow<R>, N> DEVderiveGiven(std::array<DevParamRow<R>, N> rows)
{
    int next = 0;
    for (std::size_t i = 0; i < N; i++) {
        if (rows[i].place == DevPlace::FlagBit || rows[i].given != DEV_NO_GIVEN)
            dev_param_detail::DEVtableFault("a derived table has no FlagBit rows and no given bits by hand");
        if (!dev_param_detail::DEVtakesGivenBit(rows[i]))
            continue;
        int bit = -1;
        if (rows[i].place == DevPlace::Kind) {
            for (std::size_t j = 0; j < i && bit < 0; j++) {
                if (rows[j].given >= 0 && dev_param_detail::DEVsameStore(rows[i], rows[j]))
                    bit = rows[j].given;
            }
        }
        rows[i].given = bit >= 0 ? bit : next++;
    }
    return rows;
}

// The first row with a given bit of its own that stores where an earlier
// row with a bit does; -1 when none.
template <typename R> constexpr int DEVfirstSharedStore(const DevParamTable<R>& table)
{
    for (int i = 0; i < table.count; i++) {
        for (int j = 0; j < i; j++) {
            const DevParamRow<R>& a = table.rows[i];
            const DevParamRow<R>& b = table.rows[j];
            if (a.given >= 0 && b.given >= 0 && a.given != b.given && dev_param_detail::DEVsameStore(a, b))
                return i;
        }
    }
    return -1;
}

// The number of given bits the rows use (the givenOnly fields follow).
template <typename R> constexpr int DEVgivenBitCount(const DevParamTable<R>& table)
{
    int count = 0;
    for (int i = 0; i < table.count; i++)
        count = table.rows[i].given >= count ? table.rows[i].given + 1 : count;
    return count;
}

template <typename R, typename T> constexpr int DEVgivenBitOf(const DevParamTable<R>& table, T R::*field)
{
    for (int i = 0; i < table.count; i++) {
        if (table.rows[i].given >= 0 && dev_param_detail::DEVrowStores(table.rows[i], field))
            return table.rows[i].given;
    }
    if constexpr (std::is_same_v<T, double>) {
        for (int k = 0; k < table.givenOnlyCount; k++) {
            if (table.givenOnly[k] == field)
                return DEVgivenBitCount(table) + k;
        }
    }
    return -1;
}

template <typename R> constexpr int DEVgivenBitAt(const DevParamTable<R>& table, std::size_t offset)
{
    for (int i = 0; i < table.count; i++) {
        const DevParamRow<R>& row = table.rows[i];
        if (row.given >= 0 && row.place == DevPlace::RealAt && row.offset == offset && !(row.type & PARM_ALIAS))
            return row.given;
    }
    return -1;
}

template <typename R, typename T> constexpr int DEVidOf(const DevParamTable<R>& table, T R::*field)
{
    for (int i = 0; i < table.count; i++) {
        if (dev_param_detail::DEVrowStores(table.rows[i], field))
            return table.rows[i].id;
    }
    return -1;
}

template <typename R> constexpr int DEVidAt(const DevParamTable<R>& table, std::size_t offset)
{
    for (int i = 0; i < table.count; i++) {
        const DevParamRow<R>& row = table.rows[i];
        if (row.place == DevPlace::RealAt && row.offset == offset && !(row.type & PARM_ALIAS))
            return row.id;
    }
    return -1;
}

template <typename R> constexpr int DEVidOfKeyword(const DevParamTable<R>& table, const char* keyword)
{
    for (int i = 0; i < table.count; i++) {
        if (dev_param_detail::DEVsameText(table.rows[i].keyword, keyword))
            return table.rows[i].id;
    }
    return -1;
}

// Whether the row of the table that stores `Field` has been given on the
// record. A field no row of the table stores (misspelt, or a parameter
// this version lacks) does not satisfy the constraint: the call fails to
// compile.
template <const auto& Table, auto Field, typename R>
    requires(DEVgivenBitOf(Table, Field) >= 0)
inline bool DEVisGiven(const R* record)
{
    constexpr int bit = DEVgivenBitOf(Table, Field);
    return DEVgiven(record->given, bit);
}

template <const auto& Table, auto Field, typename R>
    requires(DEVgivenBitOf(Table, Field) >= 0)
inline void DEVmarkGivenOf(R* record)
{
    constexpr int bit = DEVgivenBitOf(Table, Field);
    DEVmarkGiven(record->given, bit);
}

// Whether a table has a row storing the field: what DEVisGiven requires.
template <const auto& Table, auto Field>
concept DevHasGivenFlag = DEVgivenBitOf(Table, Field) >= 0;

// --- Ids: the family's, a version's overrides, or derived ------------------
//
// A family row holds the id the card tools fix. A version that spells a
// row otherwise lists only that: { keyword, id, description } (0 and null
// keep the row's); an id given anew moves the row's aliases with it. A
// keyword the table lacks fails to compile. A version whose ids follow its
// table order numbers them instead (DEVnumberIds: each row that is not an
// alias takes the next id, an alias the id of the row before it).
struct DevRowOverride {
    const char* keyword;
    int id = 0;
    const char* description = nullptr;
};

template <typename R, std::size_t N>
constexpr std::array<DevParamRow<R>, N> DEVoverride(
    std::array<DevParamRow<R>, N> rows, const DevRowOverride* overrides, std::size_t count)
{
    for (std::size_t k = 0; k < count; k++) {
        const DevRowOverride& o = overrides[k];
        std::size_t at = N;
        for (std::size_t i = 0; i < N && at == N; i++) {
            if (!(rows[i].type & PARM_ALIAS) && dev_param_detail::DEVsameText(rows[i].keyword, o.keyword))
                at = i;
        }
        if (at == N) {
            dev_param_detail::DEVtableFault("an override names a keyword the table lacks");
            continue;
        }
        if (o.id != 0) {
            const int old = rows[at].id;
            for (std::size_t i = 0; i < N; i++) {
                if (i == at || ((rows[i].type & PARM_ALIAS) && rows[i].id == old))
                    rows[i].id = o.id;
            }
        }
        if (o.description)
            rows[at].description = o.description;
    }
    return rows;
}

template <typename R, std::size_t N>
constexpr std::array<DevParamRow<R>, N> DEVnumberIds(std::array<DevParamRow<R>, N> rows, int first)
{
    int next = first;
    for (std::size_t i = 0; i < N; i++) {
        if (rows[i].attributes & DEV_SAME_ID)
            dev_param_detail::DEVtableFault("numbered ids have no sameId rows");
        if (!(rows[i].type & PARM_ALIAS))
            rows[i].id = next++;
        else if (i > 0)
            rows[i].id = rows[i - 1].id;
        else
            dev_param_detail::DEVtableFault("a numbered alias follows its row");
    }
    return rows;
}

// The number of ids DEVnumberIds gives the rows (those not aliases).
template <typename R, std::size_t N> constexpr int DEVidCount(const std::array<DevParamRow<R>, N>& rows)
{
    int count = 0;
    for (const DevParamRow<R>& row : rows)
        count += (row.type & PARM_ALIAS) ? 0 : 1;
    return count;
}

// --- A new family, in short -------------------------------------------------
//
// A family XX of versions 1 and 2, where 2 adds phig and drops bias's
// default, writes once, in its common/ folder, one record (the union of
// the versions' fields) and one list:
//
//   enum : unsigned { XX_V1 = 1, XX_V2 = 2 };
//   struct XXmodel { ModelHeader header; double toxe, phig, bias; int polarity; unsigned given[1]; };
//   struct XXmodelRows {
//       using R = DevParamRow<XXmodel>;
//       using M = XXmodel;
//       static constexpr int RW = PARM_INOUT | PARM_REAL;
//       static constexpr R list[] = {
//           R::real("toxe", 1, RW, "Gate oxide thickness", &M::toxe).byDefault(3e-9),
//           R::real("phig", 2, RW, "Gate work function", &M::phig).byDefault(4.05).in(XX_V2),
//           R::real("bias", 3, RW, "Bias", &M::bias).byDefault(0.5, XX_V1),
//           R::kind("nmos", 4, PARM_IN | PARM_FLAG, "N type").givenAs(&M::polarity),
//       };
//   };
//
// Each version makes its table from it with only what it spells otherwise
// (DEVnumberIds(rows, 1) first where its ids follow its table order):
//
//   constexpr DevRowOverride xx2Overrides[] = { { "toxe", 0, "Electrical gate oxide thickness" } };
//   constexpr auto xx2Rows = DEVderiveGiven(DEVoverride(DEVrowsIn<XXmodelRows::list, XX_V2>(), xx2Overrides, 1));
//   constexpr DevParamTable<XXmodel> XX2modelTable { xx2Rows.data(), static_cast<int>(xx2Rows.size()) };
//
// Binned values are one list of { keyword, base field, per-size field,
// versions } made into rows by DEVbinnedRowsIn (dev_binning.h) and joined
// to the others by DEVjoinRows before the overrides. The family's code is
// templates on a traits struct of each version (its version bit, its
// table); it asks a flag by field, DEVisGiven<K::modelTable, &XXmodel::phig>(m),
// inside an `if constexpr` on the version where the field is not in every
// one, so a misspelt field, or one the version has no row for, stops the
// compile. Kinds that share one kind's code over versions (B3SOI's PD, FD
// and DD) give each a bit as BSIM4 does; a kind of one version with a
// thousand parameters (B4SOI) writes one list without masks, with its
// fixed ids or DEVnumberIds, and runs DEVfirstSharedStore in a test; the
// HiSIM kinds write theirs the same way.
