#include "grelt/twod/twod_state.h"

#include "grelt/input/global_cards.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/support/statistics_tables.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_output.h"

#include <cmath>

namespace {

// The quantities of the plot in listing order: the card's flag, the lines
// (two for a vector quantity).
struct TwoQuantity {
    int OutputCardRec::*flag;
    const char* line;
    const char* second;
};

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

// The element that owns the node: the first around it whose flag for
// this corner is set.
const TwoDimElement* twoOwner(const TwoDimNode* node)
{
    for (const TwoDimElement* e : node->around) {
        if (!e)
            continue;
        for (int c = 0; c < 4; c++)
            if (e->corner[c] == node && e->ownsNode[c])
                return e;
    }
    return nullptr;
}

// The node's values of every quantity in listing order into v.
void twoNodeValues(const TwoDimNode* node, double phi0, double* v)
{
    const GLOBvalues& g = currentGlobals;
    const TwoDimElement* owner = twoOwner(node);
    const MaterialInfo* material = owner ? owner->material : nullptr;
    const bool insulator = !material || material->materialType == MATERIAL_INSULATOR;
    const double eg0 = material ? material->eg : 0.0;
    double ex, ey, mun, mup, jnx, jny, jpx, jpy, jdx, jdy;
    TWOfieldAtNode(node, &ex, &ey);
    TWOcurrentsAtNode(node, &mun, &mup, &jnx, &jny, &jpx, &jpy, &jdx, &jdy);
    const double psi = node->psi - phi0;
    const double phic = (node->affinity + node->psi) * g.VNorm + 0.5 * (eg0 - node->bandGap * g.VNorm);
    double* out = v;
    *out++ = psi * g.VNorm;
    *out++ = (node->psiEquil - phi0) * g.VNorm;
    *out++ = node->psi * g.VNorm;
    *out++ = insulator ? 0.0 : (psi - std::log(node->n / node->niEff)) * g.VNorm;
    *out++ = insulator ? 0.0 : (psi + std::log(node->p / node->niEff)) * g.VNorm;
    *out++ = phic;
    *out++ = phic + node->bandGap * g.VNorm;
    *out++ = node->dopNet * g.NNorm;
    *out++ = node->n * g.NNorm;
    *out++ = node->p * g.NNorm;
    *out++ = ex * g.ENorm;
    *out++ = ey * g.ENorm;
    *out++ = (jnx + jpx) * g.JNorm;
    *out++ = (jny + jpy) * g.JNorm;
    *out++ = jdx * g.JNorm;
    *out++ = jdy * g.JNorm;
    *out++ = jnx * g.JNorm;
    *out++ = jny * g.JNorm;
    *out++ = jpx * g.JNorm;
    *out++ = jpy * g.JNorm;
    *out++ = (jnx + jpx + jdx) * g.JNorm;
    *out++ = (jny + jpy + jdy) * g.JNorm;
    *out++ = node->recNet * g.NNorm / g.TNorm;
    *out++ = mun;
    *out++ = mup;
}

} // namespace

void TWOwriteState(FILE* stream, const TwoDimDevice* device, OutputCardRec* output)
{
    if (output->variableCount == -1) {
        int count = 2;
        for (const TwoQuantity& q : TWO_QUANTITIES)
            if (output->*q.flag)
                count += q.second ? 2 : 1;
        output->variableCount = count;
    }
    std::vector<TwoDimNode*> map;
    const double phi0 = twoNodeMap(device, &map);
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
        position += width;
    }
    std::fputs("Binary:\n", stream);
    double all[TWO_VALUE_COUNT];
    double record[TWO_VALUE_COUNT + 2];
    for (int ix = 1; ix <= device->nx; ix++)
        for (int iy = 1; iy <= device->ny; iy++) {
            const TwoDimNode* node = map[std::size_t((ix - 1) * device->ny + iy - 1)];
            record[0] = device->yLines[iy] * 0.01;
            record[1] = device->xLines[ix] * 0.01;
            if (node) {
                twoNodeValues(node, phi0, all);
                for (int k = 0; k < count; k++)
                    record[k + 2] = all[selected[k]];
            } else {
                for (int k = 0; k < count; k++)
                    record[k + 2] = 0.0;
            }
            std::fwrite(record, sizeof(double), std::size_t(count + 2), stream);
        }
}

void TWOmemoryTable(const TwoDimDevice* device, FILE* stream)
{
    const int nx = device->nx;
    const int ny = device->ny;
    std::size_t misc = std::size_t((nx - 1) * ny + nx + 2 * (nx + ny) + device->elementCount + 1) * sizeof(void*);
    for (const MaterialInfo* m = device->materials; m; m = m->link)
        misc += sizeof(MaterialInfo);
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
    statisticsMatrixRows(stream, device->poissonElements, device->poissonFillIns, device->poissonSize,
                         device->fullElements, device->fullFillIns, device->fullSize);
    statisticsMemoryItems(stream, "State Vector", 5L * device->nodeCount + 2L * device->edgeCount, sizeof(double));
}

void TWOtimeTable(const TwoDimDevice* device, FILE* stream)
{
    statisticsTimeTable(stream, device->name, device->statistics);
}
