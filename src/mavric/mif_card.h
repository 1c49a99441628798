// Code-model instances and models as a deck makes them.
//
// An A card lists its connections and ends with a model name; the model's
// ".model" card, whose type is a code-model kind, gives the parameters:
//   a1 %vd [ a 0 b 0 ] %vd ( out 0 ) amp
// MIFparseInstanceCard (the element pass calls it for every A card):
//   1. the instance name, then the model name (the last token);
//   2. the model, made from its card on first use (MIFfindModel);
//   3. the instance (instanceCreate) and its empty connections
//      (MIFinit_inst);
//   4. each connection row in order: an optional "%kind", then "null", one
//      port, or a bracketed list of ports; each port one or two nodes, a
//      voltage-source name, or an event node (with an optional "~");
//   5. the model name again, then the port counts and the parameters
//      against the rows.
// Every problem is joined to the card's error text and ends the card's
// parse; an instance already made stays with what was parsed.
#pragma once

#include "mavric/cm_library.h"

// A card of the element pass.
void MIFparseInstanceCard(CircuitRecord* circuit, inp_symtab* table, card_record* card);

// Fills a fresh instance from its kind's rows: one empty connection per
// connection row, one instance variable per row, the model's parameters.
void MIFinit_inst(mif_instance* instance, mif_model* model);

// The model list entry of that name with its code-model model made and
// filled from its card; null, or the text for the card. A name whose kind
// is no code-model kind gives "Invalid model type for A type device" and
// makes nothing.
char* MIFfindModel(CircuitRecord* circuit, char* name, inp_model** entry, inp_symtab* table);

// One parameter value of the type word (low byte the kind, 0x8000 a
// vector) read from the cursor, in a static record that the next call
// overwrites (texts and arrays in it included); null with the error text.
ParamValue* MIFgetValue(CircuitRecord* circuit, const char** cursor, int type, inp_symtab* table, char** error);

// The setModelParam, ask and modelAsk slots of every code-model kind.
ErrorCode MIFsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode MIFqueryInstance(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value,
                           ParamValue* select);
ErrorCode MIFqueryModel(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);

// As MIFreadToken (input/inp_poly.h), with the token's kind.
char* MIFreadTypedToken(const char** cursor, int* kind);

// What an analog port of each kind reads as input and drives as output:
// voltage inputs v, vd, g, gd; current inputs i, id, vnam, h, hd; voltage
// outputs v, vd, h, hd; current outputs i, id, g, gd (vnam drives none).
enum : int { MIF_READS_VOLTAGE = 0, MIF_READS_CURRENT = 1, MIF_DRIVES_NOTHING = -1 };
inline constexpr signed char MIFinputQuantity[] = { 0, 0, 1, 1, 1, 0, 0, 1, 1 };
inline constexpr signed char MIFoutputQuantity[] = { 0, 0, 1, 1, -1, 1, 1, 0, 0 };

// 0 voltage in, voltage out; 1 voltage in, current out; 2 current in,
// voltage out; 3 current in, current out; 4 none (event kinds).
inline int MIFcontrolSourceKind(int inputKind, int outputKind)
{
    if (inputKind < pk_voltage || inputKind > pk_diff_resistance || outputKind < pk_voltage ||
        outputKind > pk_diff_resistance || MIFoutputQuantity[outputKind] == MIF_DRIVES_NOTHING)
        return 4;
    return 2 * MIFinputQuantity[inputKind] + MIFoutputQuantity[outputKind];
}

// A copy of the text, or null for null.
char* MIFdupString(const char* text);

// The kind's descriptor of a model or instance, or null.
const DeviceDescriptor* MIFkindOf(const mif_model* model);

// Releases the elements of one value array whose row holds the data kind
// (texts of string kinds included) and empties it.
void MIFreleaseValues(int dataKind, int* size, mif_value** elements);

// Releases what an instance owns (connections, ports with their arrays,
// instance variables, the analog tables), not the instance record.
void MIFreleaseInstanceRecords(mif_instance* instance);

// Releases a port's arrays of partials, AC gains and partial elements.
void MIFreleasePortArrays(mif_port* port);

// Empties an instance's analog state, integral and convergence tables.
void MIFreleaseAnalogTables(mif_instance* instance);

// Releases the last MIFgetValue's texts and arrays (tests, program end).
void MIFgetValueRelease();
