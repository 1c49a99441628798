// The readers of doping-profile files: two-column ASCII tables and the
// suprem3 exports (ASCII and binary), each into a new DopingTable.
#include "grelt/input/card_report.h"
#include "grelt/input/doping_card.h"
#include "grelt/input/doping_profile.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A new table of n points at the head of the list, numbered after the
// table before it.
DopingTable* profileTableNew(DopingTable** tables, int n)
{
    // One entry more than the points: index 0 of depth holds the count and the points sit at 1 to
    // n. Three points take 4 entries, with depth[0] = 3.
    auto* table = static_cast<DopingTable*>(mem_alloc(sizeof(DopingTable)));
    table->depth = static_cast<double*>(mem_alloc((static_cast<size_t>(n) + 1) * sizeof(double)));
    table->conc = static_cast<double*>(mem_alloc((static_cast<size_t>(n) + 1) * sizeof(double)));
    table->depth[0] = n;
    // Read from the old head, so this has to come before the list head moves. On an empty list the
    // number is 1.
    table->number = *tables ? (*tables)->number + 1 : 1;
    table->link = *tables;
    *tables = table;
    return table;
}

// The counts of an export are counts and fit the readers' arrays.
bool supremFits(const char* fileName, int layers, int impurities, int points)
{
    if (layers < 0 || impurities < 0 || points < 0) {
        cardReport(ERR_FATAL, "suprem3 profile %s gives a negative number of layers, impurities or points", fileName);
        return false;
    }
    if (layers <= SUPREM_MAX_LAYERS && impurities <= SUPREM_MAX_IMPURITIES && points <= SUPREM_MAX_POINTS)
        return true;
    cardReport(ERR_FATAL, "suprem3 profile %s holds more than %d layers, %d impurities or %d points", fileName,
               SUPREM_MAX_LAYERS, SUPREM_MAX_IMPURITIES, SUPREM_MAX_POINTS);
    return false;
}

// Keeps the points of the last silicon layer (material code 1), from its
// first point on, with depths from that point.
ErrorCode supremKeepSilicon(const char* fileName, const char* reader, int layers, const int* materials,
                            const int* firstPoints, int points, float* depth, float* conc, int* count)
{
    // Searches from the last layer down, so among several silicon layers the highest index wins.
    // With no layers at all, layer starts at -1 and the error below follows.
    int layer = layers - 1;
    while (layer >= 0 && materials[layer] != 1)
        layer--;
    if (layer < 0) {
        std::fprintf(stderr, "internal error in %s, bye !\n", reader);
        return ERR_BAD_CARD;
    }
    int first = firstPoints[layer];
    // Points count from 1. This check keeps the copy below inside the points read, and with no
    // points it rejects any start.
    if (first < 1 || first > points) {
        cardReport(ERR_FATAL, "suprem3 profile %s starts its silicon layer outside its points", fileName);
        return ERR_BAD_CARD;
    }
    // Taken before the loop, because with first = 1 the first write replaces depth[first].
    // Shifting in place works upwards, as no write lands above the entry being read. With first =
    // 4, points = 6 and depths 0.5, 0.7, 1.0, entries 1 to 3 become 0, 0.2, 0.5 and the count is
    // 3.
    float base = depth[first];
    for (int i = first; i <= points; i++) {
        depth[i - first + 1] = depth[i] - base;
        conc[i - first + 1] = conc[i];
    }
    *count = points - first + 1;
    return ERR_OK;
}

// Reading a binary export: little-endian 4-byte values, records framed by
// 4-byte markers whose values are not looked at. Any short read marks the
// file as cut.
struct SupremBinary {
    FILE* file;
    // Once set it stays set and nothing more is read, so a reader can run through the whole file
    // and test this once at the end.
    bool cut;

    bool bytes(unsigned char* out, size_t n)
    {
        if (!cut && std::fread(out, 1, n, file) != n)
            cut = true;
        return !cut;
    }
    void skip(size_t n)
    {
        // Reads the bytes instead of seeking, because a seek past the end can succeed and would
        // hide a cut file. Skipping 80 bytes takes reads of 32, 32 and 16.
        unsigned char scratch[32];
        while (n > 0 && !cut) {
            size_t part = n < sizeof scratch ? n : sizeof scratch;
            bytes(scratch, part);
            n -= part;
        }
    }
    uint32_t word()
    {
        // Zeroed so that a failed read still gives a defined value. The shifts make the result
        // independent of the host's byte order: bytes 01 02 00 00 give 1 + 2 * 256 = 513.
        unsigned char b[4] = {};
        bytes(b, 4);
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
               static_cast<uint32_t>(b[3]) << 24;
    }
    int integer()
    {
        uint32_t u = word();
        int32_t v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    float real()
    {
        uint32_t u = word();
        float v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    void marker() { skip(4); }
    // A record of n entries of the given size, none read.
    void unusedRecord(int n, size_t size)
    {
        marker();
        for (int i = 0; i < n; i++)
            skip(size);
        marker();
    }
};

void supremClear(float* depth, float* conc, int* count)
{
    for (int i = 0; i < SUPREM_ARRAY_SIZE; i++)
        depth[i] = conc[i] = 0.0f;
    *count = 0;
}

} // namespace

// The whole file is read before the table is made, so a bad file leaves the caller's list
// untouched. A count of 0 is accepted and gives a table without points.
ErrorCode readAsciiProfile(const char* fileName, int impurity, DopingTable** tables)
{
    FILE* file = std::fopen(fileName, "r");
    if (!file) {
        std::perror(fileName);
        return ERR_BAD_CARD;
    }
    int count = 0;
    bool good = std::fscanf(file, "%d", &count) == 1 && count >= 0;
    std::vector<double> depths;
    std::vector<double> concs;
    // The vectors grow with the pairs read, not by the count given, so a count far too large ends
    // at the first missing pair instead of in a huge allocation.
    for (int i = 0; good && i < count; i++) {
        double depth = 0.0;
        double conc = 0.0;
        good = std::fscanf(file, "%lf   %lf ", &depth, &conc) == 2;
        depths.push_back(depth);
        concs.push_back(conc);
    }
    std::fclose(file);
    if (!good) {
        cardReport(ERR_FATAL, "doping profile %s does not hold the number of points it gives", fileName);
        return ERR_BAD_CARD;
    }
    DopingTable* table = profileTableNew(tables, count);
    for (int i = 0; i < count; i++) {
        table->depth[i + 1] = depths[i];
        // The sign in the file is dropped: the impurity argument decides it, negative for
        // acceptors and positive for anything else.
        double magnitude = std::fabs(concs[i]);
        table->conc[i + 1] = impurity == IMPURITY_ACCEPTOR ? -magnitude : magnitude;
    }
    return ERR_OK;
}

ErrorCode readSupremProfile(const char* fileName, int ascii, int impurity, DopingTable** tables)
{
    float depth[SUPREM_ARRAY_SIZE];
    float conc[SUPREM_ARRAY_SIZE];
    int count = 0;
    // The readers leave their points at 1 to count, already signed and with shifted depths, so
    // only widening to double remains. A file that cannot be opened or is cut gives ERR_OK with
    // count 0, and a table without points is added.
    ErrorCode code = ascii ? SUPascRead(fileName, impurity, depth, conc, &count)
                           : SUPbinRead(fileName, impurity, depth, conc, &count);
    if (code != ERR_OK)
        return code;
    DopingTable* table = profileTableNew(tables, count);
    for (int i = 1; i <= count; i++) {
        table->depth[i] = depth[i];
        table->conc[i] = conc[i];
    }
    return ERR_OK;
}

ErrorCode SUPascRead(const char* fileName, int impurity, float* depth, float* conc, int* count)
{
    // Clearing first gives the early returns zeros and a count of 0, and leaves conc at 0 when no
    // impurity code matches.
    supremClear(depth, conc, count);
    FILE* file = std::fopen(fileName, "r");
    if (!file) {
        std::perror(fileName);
        return ERR_OK;
    }
    int layers = 0;
    int impurities = 0;
    int points = 0;
    bool good = std::fscanf(file, "%d %d %d\n", &layers, &impurities, &points) == 3;
    if (good && !supremFits(fileName, layers, impurities, points)) {
        std::fclose(file);
        return ERR_BAD_CARD;
    }
    int materials[SUPREM_MAX_LAYERS] = {};
    int firstPoints[SUPREM_MAX_LAYERS] = {};
    int codes[SUPREM_MAX_IMPURITIES] = {};
    char name[256];
    int unusedInt = 0;
    float unused = 0.0f;
    float other = 0.0f;
    // Only the material code and the first point are used later, but the other fields must be read
    // to stay in step with the file.
    for (int l = 0; good && l < layers; l++)
        good = std::fscanf(file, "%255s\n %d %e %d %d %e\n", name, &materials[l], &unused, &firstPoints[l],
                           &unusedInt, &other) == 6;
    for (int i = 0; good && i < impurities; i++)
        good = std::fscanf(file, "%255s\n %d\n", name, &codes[i]) == 2;
    for (int k = 0; good && k < layers * impurities; k++)
        good = std::fscanf(file, "%e %e", &unused, &other) == 2;
    // A point gives its depth and then one value for each impurity, so the wanted one is picked
    // out as it passes. Should two codes match, the later value replaces the earlier.
    for (int p = 1; good && p <= points; p++) {
        good = std::fscanf(file, "%e %e", &unused, &depth[p]) == 2;
        for (int i = 0; good && i < impurities; i++) {
            float value = 0.0f;
            good = std::fscanf(file, "%e %e", &unused, &value) == 2;
            if (codes[i] == impurity)
                conc[p] = impurity == IMPURITY_BORON ? -value : value;
        }
    }
    std::fclose(file);
    if (!good) {
        supremClear(depth, conc, count);
        return ERR_OK;
    }
    return supremKeepSilicon(fileName, "SUPascRead", layers, materials, firstPoints, points, depth, conc, count);
}

ErrorCode SUPbinRead(const char* fileName, int impurity, float* depth, float* conc, int* count)
{
    supremClear(depth, conc, count);
    FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        std::perror(fileName);
        return ERR_OK;
    }
    SupremBinary in { file, false };
    in.marker();
    int layers = in.integer();
    int impurities = in.integer();
    int points = in.integer();
    in.marker();
    // Counts cut short are no counts: nothing after them is read.
    if (in.cut) {
        std::fclose(file);
        return ERR_OK;
    }
    if (!supremFits(fileName, layers, impurities, points)) {
        std::fclose(file);
        return ERR_BAD_CARD;
    }
    int materials[SUPREM_MAX_LAYERS] = {};
    int firstPoints[SUPREM_MAX_LAYERS] = {};
    int codes[SUPREM_MAX_IMPURITIES] = {};
    in.marker();
    for (int l = 0; l < layers; l++) {
        materials[l] = in.integer();
        in.skip(4);
        firstPoints[l] = in.integer();
    }
    in.marker();
    in.unusedRecord(layers, 20);
    in.unusedRecord(layers, 8);
    in.marker();
    for (int i = 0; i < impurities; i++)
        codes[i] = in.integer();
    in.marker();
    in.unusedRecord(impurities, 20);
    in.unusedRecord(layers > 0 && impurities > 0 ? layers * impurities : 0, 8);
    in.unusedRecord(points, 4);
    in.marker();
    for (int p = 1; p <= points; p++)
        depth[p] = in.real();
    in.marker();
    // Unlike the ASCII form, the values come grouped by impurity, all points of one before the
    // next. After a cut the loops still run, on zeros, and stay within the limits that supremFits
    // has checked.
    for (int i = 0; i < impurities; i++) {
        in.unusedRecord(points, 4);
        in.marker();
        for (int p = 1; p <= points; p++) {
            float value = in.real();
            if (codes[i] == impurity)
                conc[p] = impurity == IMPURITY_BORON ? -value : value;
        }
        in.marker();
    }
    // Nothing in this last record is used, but a file that ends before or inside it still counts
    // as cut.
    in.unusedRecord(1, 12);
    std::fclose(file);
    if (in.cut) {
        supremClear(depth, conc, count);
        return ERR_OK;
    }
    return supremKeepSilicon(fileName, "SUPbinRead", layers, materials, firstPoints, points, depth, conc, count);
}
