#include "grelt/oned/one_state.h"

#include "grelt/input/global_cards.h"
#include "grelt/oned/one_dim.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/raw_state.h"
#include "grelt/support/solver_support.h"
#include "grelt/support/statistics_tables.h"

#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <cmath>
#include <vector>

namespace {

// The quantities of the plot in header order: the card's flag, the line.
struct OneQuantity {
    int OutputCardRec::*flag;
    const char* line;
};

const OneQuantity ONE_QUANTITIES[] = {
    { &OutputCardRec::psi, "\t%d\tpsi\tvoltage\n" },
    { &OutputCardRec::equPsi, "\t%d\tequ.psi\tvoltage\n" },
    { &OutputCardRec::vacPsi, "\t%d\tvac.psi\tvoltage\n" },
    { &OutputCardRec::phin, "\t%d\tphin\tvoltage\n" },
    { &OutputCardRec::phip, "\t%d\tphip\tvoltage\n" },
    { &OutputCardRec::phic, "\t%d\tphic\tvoltage\n" },
    { &OutputCardRec::phiv, "\t%d\tphiv\tvoltage\n" },
    { &OutputCardRec::doping, "\t%d\tdop\tconcentration\n" },
    { &OutputCardRec::nConc, "\t%d\tn\tconcentration\n" },
    { &OutputCardRec::pConc, "\t%d\tp\tconcentration\n" },
    { &OutputCardRec::eField, "\t%d\te\telectric_field\n" },
    { &OutputCardRec::jc, "\t%d\tjc\tcurrent_density\n" },
    { &OutputCardRec::jd, "\t%d\tjd\tcurrent_density\n" },
    { &OutputCardRec::jn, "\t%d\tjn\tcurrent_density\n" },
    { &OutputCardRec::jp, "\t%d\tjp\tcurrent_density\n" },
    { &OutputCardRec::jt, "\t%d\tjt\tcurrent_density\n" },
    { &OutputCardRec::unet, "\t%d\tunet\tconcentration/time\n" },
    { &OutputCardRec::mun, "\t%d\tmun\tmobility\n" },
    { &OutputCardRec::mup, "\t%d\tmup\tmobility\n" },
};
constexpr int ONE_QUANTITY_COUNT = int(sizeof ONE_QUANTITIES / sizeof ONE_QUANTITIES[0]);

// Node i of the device, from 1.
OneDimNode* oneNode(const OneDimDevice* device, int i)
{
    return i < device->nodeCount ? device->elements[i]->leftNode : device->elements[device->nodeCount - 1]->rightNode;
}

// The reference potential: the first non-zero one of a semiconductor
// element's material.
double oneReferencePotential(const OneDimDevice* device)
{
    for (int i = 1; i < device->nodeCount; i++) {
        const OneDimElement* e = device->elements[i];
        if (e->kind == ONE_SEMICONDUCTOR && e->material->refPsi != 0.0)
            return e->material->refPsi;
    }
    return 0.0;
}

// The node's values in header order (all nineteen quantities, selected or
// not) into v.
void oneNodeValues(const OneDimDevice* device, int i, double phi0, const MaterialInfo** material, double* v)
{
    const GLOBvalues& g = currentGlobals;
    const OneDimNode* node = oneNode(device, i);
    double field = 0.0, muN, muP, jn, jp, jd;
    if (i == 1 || i == device->nodeCount) {
        const OneDimElement* m = i == 1 ? device->elements[1] : device->elements[device->nodeCount - 1];
        muN = m->edge->muN;
        muP = m->edge->muP;
        jn = m->edge->currN;
        jp = m->edge->currP;
        jd = m->edge->currD;
        *material = m->material;
    } else {
        const OneDimElement* l = node->leftElement;
        const OneDimElement* r = node->rightElement;
        const double wR = l->dx / (l->dx + r->dx);
        const double wL = r->dx / (l->dx + r->dx);
        field = -wR * r->edge->dpsi * r->dxInverse - wL * l->edge->dpsi * l->dxInverse;
        muN = wL * l->edge->muN + wR * r->edge->muN;
        muP = wL * l->edge->muP + wR * r->edge->muP;
        jn = wL * l->edge->currN + wR * r->edge->currN;
        jp = wL * l->edge->currP + wR * r->edge->currP;
        jd = wL * l->edge->currD + wR * r->edge->currD;
        if (r->ownsNode[0])
            *material = r->material;
        else if (l->ownsNode[1])
            *material = l->material;
    }
    double bandGap, shift;
    if (i == device->baseNode) {
        bandGap = (*material)->eg;
        shift = 0.0;
    } else {
        bandGap = g.VNorm * node->bandGap;
        shift = 0.5 * ((*material)->eg - bandGap);
    }
    const bool insulator = (*material)->materialType == MATERIAL_INSULATOR;
    const double psi = node->psi - phi0;
    const double phic = shift + g.VNorm * (node->affinity + node->psi);
    v[0] = g.VNorm * psi;
    v[1] = g.VNorm * (node->psiEquil - phi0);
    v[2] = g.VNorm * node->psi;
    v[3] = insulator ? 0.0 : g.VNorm * (psi - std::log(node->n / node->niEff));
    v[4] = insulator ? 0.0 : g.VNorm * (std::log(node->p / node->niEff) + psi);
    v[5] = phic;
    v[6] = bandGap + phic;
    v[7] = g.NNorm * node->dopNet;
    v[8] = g.NNorm * node->n;
    v[9] = g.NNorm * node->p;
    v[10] = g.ENorm * field;
    v[11] = g.JNorm * (jn + jp);
    v[12] = g.JNorm * jd;
    v[13] = g.JNorm * jn;
    v[14] = g.JNorm * jp;
    v[15] = g.JNorm * (jd + jn + jp);
    v[16] = g.NNorm * node->recNet / g.TNorm;
    v[17] = muN;
    v[18] = muP;
}

} // namespace

void ONEwriteState(OutputCardRec* output, FILE* stream, const OneDimDevice* device)
{
    if (output->variableCount == -1) {
        int count = 1;
        for (const OneQuantity& q : ONE_QUANTITIES)
            count += output->*q.flag ? 1 : 0;
        output->variableCount = count;
    }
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
    std::fprintf(stream, "No. Points: %d\n", device->nodeCount);
    std::fputs("Variables:\n", stream);
    std::fprintf(stream, "\t%d\tx\tdistance\n", 0);
    int selected[ONE_QUANTITY_COUNT];
    int count = 0;
    for (int k = 0; k < ONE_QUANTITY_COUNT; k++)
        if (output->*ONE_QUANTITIES[k].flag) {
            selected[count++] = k;
            std::fprintf(stream, ONE_QUANTITIES[k].line, count);
        }
    std::fputs("Binary:\n", stream);
    const double phi0 = oneReferencePotential(device);
    const MaterialInfo* material = device->elements[1]->material;
    double all[ONE_QUANTITY_COUNT];
    double record[ONE_QUANTITY_COUNT + 1];
    for (int i = 1; i <= device->nodeCount; i++) {
        oneNodeValues(device, i, phi0, &material, all);
        record[0] = oneNode(device, i)->position * 0.01;
        for (int k = 0; k < count; k++)
            record[k + 1] = all[selected[k]];
        std::fwrite(record, sizeof(double), std::size_t(count + 1), stream);
    }
}

void ONEmemoryTable(const OneDimDevice* device, FILE* stream)
{
    const long nodes = device->nodeCount;
    int materialCopies = 0;
    for (const MaterialInfo* m = device->materials; m; m = m->link)
        materialCopies++;
    statisticsMemoryHead(stream, device->name);
    statisticsMemoryItems(stream, "Device", 1, sizeof(OneDimDevice));
    statisticsMemoryItems(stream, "Elements", nodes - 1, sizeof(OneDimElement));
    statisticsMemoryItems(stream, "Nodes", nodes, sizeof(OneDimNode));
    statisticsMemoryItems(stream, "Edges", nodes - 1, sizeof(OneDimEdge));
    statisticsMemoryRowNoCount(stream, "Misc Mesh",
                               std::size_t(nodes) * sizeof(OneDimElement*)
                                   + std::size_t(materialCopies) * sizeof(MaterialInfo));
    statisticsMatrixRows(stream, device->poissonElements, device->poissonFillIns, device->poissonSize,
                         device->fullElements, device->fullFillIns, device->fullSize);
    statisticsMemoryItems(stream, "State Vector", 7 * nodes - 2, sizeof(double));
}

void ONEtimeTable(const OneDimDevice* device, FILE* stream)
{
    statisticsTimeTable(stream, device->name, device->statistics);
}

int ONEloadStateFile(const char* name, OneDimDevice* device, int count, double* v1, double* v2)
{
    const int n = device->nodeCount;
    RawStateRead read;
    double voltages[2] = {};
    if (rawStateRead(&read, name, count, n, voltages) != 0)
        return -1;
    if (v1)
        *v1 = voltages[0];
    if (v2)
        *v2 = voltages[1];
    const GLOBvalues& g = currentGlobals;
    const double phi0 = oneReferencePotential(device);
    for (int i = 1; i <= n; i++) {
        OneDimNode* node = oneNode(device, i);
        node->psi = phi0 + read.psi[i - 1] / g.VNorm;
        node->n = read.n[i - 1] / g.NNorm;
        node->p = read.p[i - 1] / g.NNorm;
    }
    return 0;
}
