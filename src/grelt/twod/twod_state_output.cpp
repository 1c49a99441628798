/*
 * Writes the inside of a device as a plot, a text header followed by one record of doubles for
 * each grid point, and prints its memory and time tables. A table of quantities drives the plot:
 * the flags of the output card select entries, and each selected entry becomes a header line and a
 * position in a fixed list of values. For each point the node is found through the elements around
 * it, its needed values are computed in physical units, and the selected ones are copied into a
 * block that is written when full. The order of the quantity table and the positions in the value
 * list must agree.
 */
#include "grelt/twod/twod_state.h"

#include "grelt/input/global_cards.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/support/statistics_tables.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_output.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The quantities of the plot in listing order: the card's flag, the lines
// (two for a vector quantity).
struct TwoQuantity {
    // A pointer to a member lets one loop test the flag of each quantity in whichever card is
    // passed in.
    int OutputCardRec::*flag;
    // A printf format whose %d takes the number of the variable in the plot.
    const char* line;
    // Null marks a scalar, and the code takes the width of the quantity, 1 or 2, from this.
    const char* second;
};

// The order fixes the positions used in twoNodeValues and in the TwoNeeds tests: psi is 0, the
// field takes 10 and 11, the currents 12 to 21, unet 22 and the mobilities 23 and 24. An entry
// added or moved here shifts the later ones, so those numbers must change with it.
const TwoQuantity TWO_QUANTITIES[] = {
    { &OutputCardRec::psi, "\t%d\tpsi\tvoltage\n", nullptr },
    { &OutputCardRec::equPsi, "\t%d\tequ.psi\tvoltage\n", nullptr },
    { &OutputCardRec::vacPsi, "\t%d\tvac.psi\tvoltage\n", nullptr },
    { &OutputCardRec::phin, "\t%d\tphin\tvoltage\n", nullptr },
    { &OutputCardRec::phip, "\t%d\tphip\tvoltage\n", nullptr },
    { &OutputCardRec::phic, "\t%d\tphic\tvoltage\n", nullptr },
    { &OutputCardRec::phiv, "\t%d\tphiv\tvoltage\n", nullptr },
    { &OutputCardRec::doping, "\t%d\tdop\tconcentration\n", nullptr },
    { &OutputCardRec::nConc, "\t%d\tn\tconcentration\n", nullptr },
    { &OutputCardRec::pConc, "\t%d\tp\tconcentration\n", nullptr },
    { &OutputCardRec::eField, "\t%d\tex\telectric_field\n", "\t%d\tey\telectric_field\n" },
    { &OutputCardRec::jc, "\t%d\tjcx\tcurrent_density\n", "\t%d\tjcy\tcurrent_density\n" },
    { &OutputCardRec::jd, "\t%d\tjdx\tcurrent_density\n", "\t%d\tjdy\tcurrent_density\n" },
    { &OutputCardRec::jn, "\t%d\tjnx\tcurrent_density\n", "\t%d\tjny\tcurrent_density\n" },
    { &OutputCardRec::jp, "\t%d\tjpx\tcurrent_density\n", "\t%d\tjpy\tcurrent_density\n" },
    { &OutputCardRec::jt, "\t%d\tjtx\tcurrent_density\n", "\t%d\tjty\tcurrent_density\n" },
    { &OutputCardRec::unet, "\t%d\tunet\tconcentration/time\n", nullptr },
    { &OutputCardRec::mun, "\t%d\tmun\tmobility\n", nullptr },
    { &OutputCardRec::mup, "\t%d\tmup\tmobility\n", nullptr },
};
constexpr int TWO_QUANTITY_COUNT = int(sizeof TWO_QUANTITIES / sizeof TWO_QUANTITIES[0]);
// Values of all quantities, the vector ones taking two.
constexpr int TWO_VALUE_COUNT = TWO_QUANTITY_COUNT + 6;

// The element that owns the node: the one around it whose flag for the
// node's corner is set.
const TwoDimElement* twoOwner(const TwoDimNode* node)
{
    // Places around the node without an element are null, as happens at the edge of the mesh.
    for (int i = 0; i < 4; i++) {
        const TwoDimElement* e = node->around[i];
        if (e && e->ownsNode[twoCornerOfAround(i)])
            return e;
    }
    return nullptr;
}

// The node at grid point (ix, iy), a corner of any element touching it;
// null where no element touches it or no element owns the node.
const TwoDimNode* twoGridNode(const TwoDimDevice* device, int ix, int iy)
{
    // The element at (x, y) spans the grid lines x to x + 1 and y to y + 1. The first line has no
    // column to its left and the last none to its right.
    TwoDimElement* const* left = ix > 1 ? device->elementGrid[ix - 1] : nullptr;
    TwoDimElement* const* right = ix < device->nx ? device->elementGrid[ix] : nullptr;
    const TwoDimNode* node = nullptr;
    // One grid point is a different corner of each element that touches it: top left of (ix, iy),
    // top right of (ix - 1, iy), bottom right of (ix - 1, iy - 1) and bottom left of (ix, iy - 1).
    // At the point (nx, ny) only the third can exist.
    if (right && iy < device->ny && right[iy])
        node = right[iy]->corner[TWO_CORNER_TL];
    else if (left && iy < device->ny && left[iy])
        node = left[iy]->corner[TWO_CORNER_TR];
    else if (left && iy > 1 && left[iy - 1])
        node = left[iy - 1]->corner[TWO_CORNER_BR];
    else if (right && iy > 1 && right[iy - 1])
        node = right[iy - 1]->corner[TWO_CORNER_BL];
    return node && twoOwner(node) ? node : nullptr;
}

// Which of the values the selected quantities need, by position; the
// field, the currents and mobilities, and the owner's material (band and
// quasi-Fermi potentials) each come from one call or search.
struct TwoNeeds {
    bool value[TWO_VALUE_COUNT];
    bool field, currents, material;
};

// The node's needed values in listing order into v; the others are left
// unset.
void twoNodeValues(const TwoDimNode* node, double phi0, const TwoNeeds& needs, double* v)
{
    const GLOBvalues& g = currentGlobals;
    const bool* want = needs.value;
    // Output potentials are relative to the reference potential, except for vac.psi, which is
    // written without the shift.
    const double psi = node->psi - phi0;
    if (want[0])
        v[0] = psi * g.VNorm;
    if (want[1])
        v[1] = (node->psiEquil - phi0) * g.VNorm;
    if (want[2])
        v[2] = node->psi * g.VNorm;
    if (needs.material) {
        const TwoDimElement* owner = twoOwner(node);
        const MaterialInfo* material = owner ? owner->material : nullptr;
        // A node without a material is treated like an insulator, and its quasi-Fermi potentials
        // are written as 0 without taking a logarithm of its densities.
        const bool insulator = !material || material->materialType == MATERIAL_INSULATOR;
        const double eg0 = material ? material->eg : 0.0;
        // Half of the difference between the material's gap and the node's own gap is added. With
        // a material gap of 1.12 and a node gap of 1.10 this is 0.01.
        const double phic = (node->affinity + node->psi) * g.VNorm + 0.5 * (eg0 - node->bandGap * g.VNorm);
        if (want[3])
            v[3] = insulator ? 0.0 : (psi - std::log(node->n / node->niEff)) * g.VNorm;
        // Where the density equals niEff the logarithm is 0 and the quasi-Fermi potential equals
        // psi.
        if (want[4])
            v[4] = insulator ? 0.0 : (psi + std::log(node->p / node->niEff)) * g.VNorm;
        v[5] = phic;
        v[6] = phic + node->bandGap * g.VNorm;
    }
    if (want[7])
        v[7] = node->dopNet * g.NNorm;
    // The densities cost one multiplication each, so they are set without asking whether they are
    // wanted.
    v[8] = node->n * g.NNorm;
    v[9] = node->p * g.NNorm;
    if (needs.field) {
        double ex, ey;
        TWOfieldAtNode(node, &ex, &ey);
        v[10] = ex * g.ENorm;
        v[11] = ey * g.ENorm;
    }
    if (needs.currents) {
        double mun, mup, jnx, jny, jpx, jpy, jdx, jdy;
        TWOcurrentsAtNode(node, &mun, &mup, &jnx, &jny, &jpx, &jpy, &jdx, &jdy);
        // The conduction current is the sum of the electron and hole parts. The total at positions
        // 20 and 21 adds the displacement part.
        v[12] = (jnx + jpx) * g.JNorm;
        v[13] = (jny + jpy) * g.JNorm;
        v[14] = jdx * g.JNorm;
        v[15] = jdy * g.JNorm;
        v[16] = jnx * g.JNorm;
        v[17] = jny * g.JNorm;
        v[18] = jpx * g.JNorm;
        v[19] = jpy * g.JNorm;
        v[20] = (jnx + jpx + jdx) * g.JNorm;
        v[21] = (jny + jpy + jdy) * g.JNorm;
        // The mobilities are passed on without a scale factor.
        v[23] = mun;
        v[24] = mup;
    }
    if (want[22])
        v[22] = node->recNet * g.NNorm / g.TNorm;
}

// The records are gathered here and written a block at a time: a few
// large writes per file, no allocation after the first file.
constexpr std::size_t TWO_BLOCK_DOUBLES = std::size_t(1) << 15;
// Each thread has its own block, so devices written on different threads do not share it. It keeps
// its size between calls and grows when a plot needs more.
thread_local std::vector<double> twoBlock;

} // namespace

void TWOwriteState(FILE* stream, const TwoDimDevice* device, OutputCardRec* output)
{
    // A count of -1 means not yet counted, and the 2 stands for y and x. The result is kept in the
    // card while the records below follow the flags, so the flags must not change after the first
    // plot.
    if (output->variableCount == -1) {
        int count = 2;
        for (const TwoQuantity& q : TWO_QUANTITIES)
            if (output->*q.flag)
                count += q.second ? 2 : 1;
        output->variableCount = count;
    }
    const double phi0 = twoReferencePsi(device);
    std::fprintf(stream, "Title: Device %s internal state\n", device->name);
    std::fputs("Plotname: Device Cross Section\n"
               "Flags: real\n"
               "Command: deftype p xs cross\n"
               "Command: deftype v distance m\n"
               "Command: deftype v concentration cm^-3\n"
               "Command: deftype v electric_field V/cm\n"
               "Command: deftype v current_density A/cm^2\n"
               "Command: deftype v concentration/time cm^-3/s\n"
               "Command: deftype v mobility cm^2/Vs\n",
               stream);
    std::fprintf(stream, "No. Variables: %d\n", output->variableCount);
    std::fprintf(stream, "No. Points: %d\n", device->nx * device->ny);
    std::fprintf(stream, "Dimensions: %d,%d\n", device->nx, device->ny);
    std::fputs("Variables:\n", stream);
    std::fprintf(stream, "\t%d\ty\tdistance\n", 0);
    std::fprintf(stream, "\t%d\tx\tdistance\n", 1);
    // Positions of the selected values among all of them.
    int selected[TWO_VALUE_COUNT];
    int count = 0;
    int position = 0;
    for (const TwoQuantity& q : TWO_QUANTITIES) {
        const int width = q.second ? 2 : 1;
        if (output->*q.flag) {
            std::fprintf(stream, q.line, count + 2);
            selected[count++] = position;
            if (q.second) {
                std::fprintf(stream, q.second, count + 2);
                selected[count++] = position + 1;
            }
        }
        // The position moves on for unselected quantities too, as it counts through the full list.
        position += width;
    }
    std::fputs("Binary:\n", stream);
    TwoNeeds needs{};
    for (int k = 0; k < count; k++) {
        needs.value[selected[k]] = true;
        needs.material |= selected[k] >= 3 && selected[k] <= 6;
        needs.field |= selected[k] == 10 || selected[k] == 11;
        // Position 22 is left out because the recombination is read from the node and needs no
        // current calculation.
        needs.currents |= (selected[k] >= 12 && selected[k] <= 21) || selected[k] >= 23;
    }
    const std::size_t width = std::size_t(count + 2);
    const std::size_t total = std::size_t(device->nx) * std::size_t(device->ny) * width;
    std::vector<double>& block = twoBlock;
    // A small plot gets a block that holds all of it, and a larger one is limited to 32768
    // doubles.
    if (block.size() < std::min(total, TWO_BLOCK_DOUBLES))
        block.resize(std::max(std::min(total, TWO_BLOCK_DOUBLES), width));
    // Rounding down to whole records keeps a record from running past the end. With a width of 5 a
    // block of 32768 takes 32765 doubles.
    const std::size_t capacity = block.size() / width * width;
    double* record = block.data();
    double all[TWO_VALUE_COUNT];
    for (int ix = 1; ix <= device->nx; ix++)
        for (int iy = 1; iy <= device->ny; iy++) {
            // The block is emptied before the next record and not after the last one, so the write
            // after the loops handles what is left.
            if (std::size_t(record - block.data()) == capacity) {
                std::fwrite(block.data(), sizeof(double), capacity, stream);
                record = block.data();
            }
            // The grid lines are in centimetres and the header declares metres.
            record[0] = device->yLines[iy] * 0.01;
            record[1] = device->xLines[ix] * 0.01;
            if (const TwoDimNode* node = twoGridNode(device, ix, iy)) {
                twoNodeValues(node, phi0, needs, all);
                for (int k = 0; k < count; k++)
                    record[k + 2] = all[selected[k]];
            } else {
                // A point without a node still gets its record, because the header promises nx *
                // ny points.
                for (int k = 0; k < count; k++)
                    record[k + 2] = 0.0;
            }
            record += width;
        }
    std::fwrite(block.data(), sizeof(double), std::size_t(record - block.data()), stream);
}

void TWOmemoryTable(const TwoDimDevice* device, FILE* stream)
{
    const int nx = device->nx;
    const int ny = device->ny;
    // These are the pointer arrays of the mesh. The element list takes one entry more than there
    // are elements, since it is indexed from 1.
    std::size_t misc = std::size_t((nx - 1) * ny + nx + 2 * (nx + ny) + device->elementCount + 1) * sizeof(void*);
    for (const MaterialInfo* m = device->materials; m; m = m->link)
        misc += sizeof(MaterialInfo);
    // A contact also has a list of pointers to its nodes, which is counted with it.
    for (const TwoDimContact* c = device->contacts; c; c = c->next)
        misc += sizeof(TwoDimContact) + std::size_t(c->nodeCount) * sizeof(TwoDimNode*);
    for (const TwoDimChannel* c = device->channels; c; c = c->next)
        misc += sizeof(TwoDimChannel);
    statisticsMemoryHead(stream, device->name);
    statisticsMemoryItems(stream, "Device", 1, sizeof(TwoDimDevice));
    statisticsMemoryItems(stream, "Elements", device->elementCount, sizeof(TwoDimElement));
    statisticsMemoryItems(stream, "Nodes", device->nodeCount, sizeof(TwoDimNode));
    statisticsMemoryItems(stream, "Edges", device->edgeCount, sizeof(TwoDimEdge));
    statisticsMemoryRowNoCount(stream, "Misc Mesh", misc);
    // The element and fill-in counts are those the equilibrium and bias solves record when they
    // build a new matrix.
    statisticsMatrixRows(stream, device->poissonElements, device->poissonFillIns, device->poissonSize,
                         device->fullElements, device->fullFillIns, device->fullSize);
    // One state vector takes five doubles per node and two per edge. For 100 nodes and 180 edges
    // that is 500 + 360 = 860 doubles.
    statisticsMemoryItems(stream, "State Vector", 5L * device->nodeCount + 2L * device->edgeCount, sizeof(double));
}

void TWOtimeTable(const TwoDimDevice* device, FILE* stream)
{
    // The times are the ones the solves add to the device's statistics, kept apart for setup, DC
    // and transient work.
    statisticsTimeTable(stream, device->name, device->statistics);
}
