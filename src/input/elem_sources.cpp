// Element cards of independent, linear controlled and arbitrary sources.
// None of them names a model: every instance uses its letter's default.
#include "input/elements.h"
#include "input/passes.h"

#include "input/deck.h"
#include "input/values.h"

#include "circuit/circuit.h"

#include <cstring>

namespace {

// Columns: letter, kind, text when the kind is absent, node count, whether
// a controlling source name follows the nodes, what a leading value sets.
struct SourceKind {
    char letter;
    // Looked up by e.kind before the name or the nodes are read, so a card whose kind is absent
    // stops there with absentText.
    const char* kindName;
    const char* absentText;
    // At most 4, the size of the node array in elem_source.
    int nodeCount;
    bool controlName;
    // The instance parameter that takes an unlabeled value: "V1 1 0 5" sets dc to 5.
    const char* leadingKeyword;
};

const SourceKind voltageSourceCard = { 'V', "Vsource", "Device type Vsource not supported by this binary\n",
                                       2, false, "dc" };
const SourceKind currentSourceCard = { 'I', "Isource", "Device type Isource not supported by this binary\n",
                                       2, false, "dc" };
const SourceKind vcvsCard = { 'E', "VCVS", "Device type VCVS not supported by this binary\n", 4, false, "gain" };
const SourceKind vccsCard = { 'G', "VCCS", "Device type VCCS not supported by this binary\n", 4, false, "gain" };
const SourceKind cccsCard = { 'F', "CCCS", "Device type CCCS not supported by this binary\n", 2, true, "gain" };
const SourceKind ccvsCard = { 'H', "CCVS", "Device type CCVS not supported by this binary\n", 2, true, "gain" };

// Reads follow the order of the words on the card, since they all advance the one cursor: name,
// nodes, controlling source, then keywords. With vcvsCard, "E1 3 0 1 2 10" binds nodes 3, 0, 1 and
// 2 to terminals 1 to 4 and sets gain to 10.
void elem_source(const SourceKind& kind, CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    if (!e.kind(kind.kindName, kind.absentText))
        return;
    e.readName();
    NodeRecord* nodes[4] = {};
    for (int i = 0; i < kind.nodeCount; i++)
        nodes[i] = e.readNode();
    InstanceHeader* instance = e.instance(e.defaultModel(kind.letter));
    if (!instance)
        return;
    // Terminals count from 1, the node array from 0.
    for (int i = 0; i < kind.nodeCount; i++)
        e.bind(instance, i + 1, nodes[i]);
    // This must come after the nodes and before the keywords: in "F1 3 0 V2 5", V2 becomes the
    // control and 5 is left as the leading value. The parsed value is stored at once because the
    // next read overwrites it.
    if (kind.controlName)
        e.set(instance, "control", inp_parse_value(PARM_INSTANCE, &e.cursor, table, circuit));
    double leading = 0.0;
    int leadingGiven = 0;
    e.keywords(instance, &leading, &leadingGiven);
    // The flag, not the number, decides, so an explicit 0 is still set and a missing value leaves
    // the parameter alone.
    if (leadingGiven)
        e.setReal(instance, kind.leadingKeyword, leading);
}

} // namespace

void inp_elem_v(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    elem_source(voltageSourceCard, circuit, table, card);
}

void inp_elem_i(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    elem_source(currentSourceCard, circuit, table, card);
}

void inp_elem_e(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    elem_source(vcvsCard, circuit, table, card);
}

void inp_elem_g(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    elem_source(vccsCard, circuit, table, card);
}

void inp_elem_f(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    elem_source(cccsCard, circuit, table, card);
}

void inp_elem_h(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    elem_source(ccvsCard, circuit, table, card);
}

void inp_elem_b(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    // Returning here, ahead of the frequency test, keeps a card without its kind from setting
    // varHertz on the circuit.
    if (!e.kind("ASRC", "Device type Asource not supported by this binary\n"))
        return;
    // An expression of the frequency makes the AC analysis recompute the
    // operating point at every point.
    if (std::strstr(card->text, "hertz"))
        circuit->varHertz = 1;
    e.readName();
    NodeRecord* positive = e.readNode();
    NodeRecord* negative = e.readNode();
    InstanceHeader* instance = e.instance(e.defaultModel('B'));
    if (!instance)
        return;
    e.bind(instance, 1, positive);
    e.bind(instance, 2, negative);
    double leading = 0.0;
    int leadingGiven = 0;
    // Unlike in elem_source, a leading value sets no parameter here.
    e.keywords(instance, &leading, &leadingGiven);
}
