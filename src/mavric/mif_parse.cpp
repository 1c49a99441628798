// The parser of A cards: a code-model instance with its connections.
#include "mavric/mif_card.h"

#include "mavric/evt_types.h"

#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "input/deck.h"
#include "input/inp_poly.h"
#include "input/models.h"
#include "input/passes.h"
#include "input/symtab.h"
#include "input/values.h"

#include <cstdio>
#include <cstring>

namespace {

// One card's parse: the records it fills and the token it stands on.
struct MifCardParse {
    CircuitRecord* circuit;
    inp_symtab* table;
    card_record* card;
    // Stays null until MIFmakeInstance has a record; the end of MIFparseInstanceCard tests it to
    // learn whether a failed card has an instance to switch off.
    mif_instance* instance = nullptr;
    mif_model* model = nullptr;
    const DeviceDescriptor* kind = nullptr;
    // Points into the card's own text, just past the current token, so that text must stay in
    // place during the parse.
    const char* cursor = nullptr;
    // Owned by this record: next() and the destructor release it, so code that keeps the text must
    // get it through take().
    char* token = nullptr;
    int tokenKind = MIF_NO_TOK;

    MifCardParse(CircuitRecord* c, inp_symtab* t, card_record* k) : circuit(c), table(t), card(k) {}
    ~MifCardParse() { mem_release(token); }
    // A copy would release the same token a second time.
    MifCardParse(const MifCardParse&) = delete;
    MifCardParse& operator=(const MifCardParse&) = delete;

    void next()
    {
        mem_release(token);
        token = MIFreadTypedToken(&cursor, &tokenKind);
    }
    // The current token, which the caller now owns.
    char* take()
    {
        // Until next() runs, token is null while tokenKind still describes the text that was
        // taken.
        char* taken = token;
        token = nullptr;
        return taken;
    }
    // Nothing remains after the current token.
    bool atEnd() const { return *cursor == '\0'; }
    // The result is false in every case, so a parse step can record its error and give up in one
    // return statement.
    bool fail(const char* text)
    {
        inp_card_error(card, text);
        return false;
    }
    // The bracket errors also print their longer form on standard output.
    bool failReturning(const char* text)
    {
        std::printf("%s.  Returning . . .", text);
        return fail(text);
    }
};

bool MIFisEventKind(int kind)
{
    return kind == pk_digital || kind == pk_user_defined;
}

bool MIFisIdentifier(int tokenKind)
{
    return tokenKind == MIF_STRING_TOK;
}

// Finds or makes the node of the name (consumed); false after a failure.
bool MIFinsertNode(MifCardParse& parse, char* name, char** stored, int* equation)
{
    NodeRecord* node = nullptr;
    // ERR_EXISTS counts as success, since cards connect by naming the same node. The name goes in
    // by address and is stored only afterwards, so the caller gets the pointer as the call left
    // it. After a failure it has been released here and the caller must not use it.
    int code = inp_node_insert(&name, parse.circuit, parse.table, &node);
    if (code != ERR_OK && code != ERR_EXISTS) {
        mem_release(name);
        inp_card_error_take(parse.card, inp_error_text(code));
        return false;
    }
    *stored = name;
    *equation = node ? node->equation : 0;
    return true;
}

// The first node, source name or event node of a port.
bool MIFparsePortNode(MifCardParse& parse, mif_port* port, int connection, int index)
{
    switch (port->kind) {
    case pk_vsource_current: {
        char* name = parse.take();
        inp_name_insert(&name, parse.table);
        port->sourceName = name;
        return true;
    }
    case pk_digital:
    case pk_user_defined: {
        char* error = nullptr;
        // The token is lent here, not taken, so parse still owns it and the following next()
        // releases it.
        if (!EVTregisterPort(parse.instance, parse.circuit, &error, parse.token, port->kindText, connection, index)) {
            inp_card_error_take(parse.card, error);
            return false;
        }
        return true;
    }
    default:
        // The range test comes before take(), so the token of a refused kind is still owned by
        // parse and gets released with it.
        if (port->kind < 0 || port->kind > pk_user_defined)
            return parse.fail("INTERNAL ERROR - Impossible connection type");
        return MIFinsertNode(parse, parse.take(), &port->posNodeName, &port->posEquation);
    }
}

// The second node of a differential kind, or ground for a single-node kind.
bool MIFparseNegativeNode(MifCardParse& parse, mif_port* port)
{
    switch (port->kind) {
    case pk_diff_voltage:
    case pk_diff_current:
    case pk_diff_conductance:
    case pk_diff_resistance:
        // On entry the token is the one after the first node. It may not be the card's last,
        // because the model name still has to follow the second node.
        if (!MIFisIdentifier(parse.tokenKind) || parse.atEnd())
            return parse.fail("ERROR - Expected node identifier");
        if (!MIFinsertNode(parse, parse.take(), &port->negNodeName, &port->negEquation))
            return false;
        parse.next();
        return true;
    case pk_voltage:
    case pk_current:
    case pk_conductance:
    case pk_resistance:
        // A single-node kind reads nothing here, so the token stays on whatever follows the first
        // node. The name is the ground node's own string, borrowed and not copied.
        port->negNodeName = inp_ground_node ? inp_ground_node->name : nullptr;
        port->negEquation = 0;
        return true;
    default: return true;
    }
}

// Port `index` of connection j: grows the port array and reads the port.
bool MIFparsePort(MifCardParse& parse, int j, const mif_conn_desc& row, int index, int kind, const char* kindText)
{
    mif_connection* connection = parse.instance->connections[j];
    connection->ports = static_cast<mif_port**>(
        mem_realloc(connection->ports, static_cast<size_t>(index + 1) * sizeof(mif_port*)));
    auto* port = mem_alloc_array<mif_port>(1);
    port->kind = kind;
    port->kindText = kindText;
    // The port is attached and counted before its tokens are read, so a failure further down still
    // leaves it reachable from the instance, with size matching the slots filled.
    connection->ports[index] = port;
    connection->size = index + 1;

    if (parse.tokenKind == MIF_TILDE_TOK) {
        if (!MIFisEventKind(kind))
            return parse.fail("ERROR - Tilde not allowed on analog nodes");
        port->invert = 1;
        // The tilde is a token of its own; the null or the name it applies to comes next and must
        // itself be followed by at least the model name.
        parse.next();
        if (parse.atEnd())
            return parse.fail("ERROR - Not enough ports");
    }
    // MIFparseConnection has already handled a null that stands for a whole connection, so this
    // one is an array element or follows a tilde. It still takes up an index: a null between two
    // nodes in brackets gives three ports, with port 1 null.
    if (parse.tokenKind == MIF_NULL_TOK) {
        if (!row.nullAllowed)
            return parse.fail("NULL connection found where not allowed");
        port->isNull = 1;
        parse.next();
        return true;
    }
    if (!MIFisIdentifier(parse.tokenKind))
        return parse.fail("ERROR - Expected node/instance identifier");
    if (!MIFparsePortNode(parse, port, j, index))
        return false;
    parse.next();
    return MIFparseNegativeNode(parse, port);
}

// The ports of an array connection, "[" to "]".
bool MIFparseArray(MifCardParse& parse, int j, const mif_conn_desc& row, int kind, const char* kindText)
{
    if (parse.tokenKind != MIF_LARRAY_TOK)
        return parse.failReturning("Missing [, an array connection was expected");
    parse.next();
    int ports = 0;
    // Each successful MIFparsePort leaves the token on the first one it did not use, which is
    // either the next port or the closing bracket. A differential kind therefore uses two names
    // per pass but adds one to the count.
    while (parse.tokenKind != MIF_RARRAY_TOK) {
        if (parse.atEnd())
            return parse.fail("Missing ] in array connection");
        if (parse.tokenKind == MIF_LARRAY_TOK)
            return parse.failReturning("ERROR - Unexpected [ - Arrays of arrays not allowed");
        if (!MIFparsePort(parse, j, row, ports, kind, kindText))
            return false;
        ports++;
    }
    // The closing bracket cannot end the card either, as the model name is still to come.
    if (parse.atEnd())
        return parse.fail("Missing ] in array connection");
    // Empty brackets are refused; a connection without ports is written as a null in place of the
    // whole array, if its row allows that.
    if (ports == 0)
        return parse.fail("Array connection must have at least one port");
    parse.instance->connections[j]->size = ports;
    parse.next();
    return true;
}

// The port kind of a connection: "%" and a kind text the row allows, or
// the row's default.
bool MIFparsePortKind(MifCardParse& parse, const mif_conn_desc& row, int* kind, const char** kindText)
{
    *kind = row.defaultPortKind;
    *kindText = row.defaultKindText;
    // Without a percent sign the token is not moved, so the caller goes on with the connection
    // itself.
    if (parse.tokenKind != MIF_PERCENT_TOK)
        return true;
    parse.next();
    if (parse.atEnd())
        return parse.fail("Missing connections on A device");
    if (!MIFisIdentifier(parse.tokenKind))
        return parse.fail("Invalid port type specifier");
    // The text is taken so that next() can step past it without releasing it; on success the token
    // is then the start of the connection.
    char* text = parse.take();
    parse.next();
    for (int i = 0; i < row.allowedKindCount; i++) {
        // The match is exact, including case. The caller receives the row's string and not the
        // card's, so releasing the card's text leaves the port's kindText valid.
        if (row.allowedKindTexts[i] && std::strcmp(row.allowedKindTexts[i], text) == 0) {
            *kind = row.allowedKinds[i];
            *kindText = row.allowedKindTexts[i];
            mem_release(text);
            return true;
        }
    }
    mem_release(text);
    return parse.fail("Port type is invalid");
}

// Step 8, one connection row.
bool MIFparseConnection(MifCardParse& parse, int j, const mif_conn_desc& row)
{
    // Even the last connection must have something after it, namely the model name.
    if (parse.atEnd())
        return parse.fail("Encountered end of line before all connections were found in model.");
    int kind = 0;
    const char* kindText = nullptr;
    if (!MIFparsePortKind(parse, row, &kind, &kindText))
        return false;
    // The flags add up over the connections: one digital and one voltage connection set both event
    // and analog. MIFstamp tests the analog flags of the model and the instance before it loads
    // anything.
    int& instanceFlag = MIFisEventKind(kind) ? parse.instance->event : parse.instance->analog;
    int& modelFlag = MIFisEventKind(kind) ? parse.model->event : parse.model->analog;
    instanceFlag = 1;
    modelFlag = 1;

    mif_connection* connection = parse.instance->connections[j];
    // Tested before the array branch, so a null can replace a whole bracketed array as well as a
    // scalar.
    if (parse.tokenKind == MIF_NULL_TOK) {
        if (!row.nullAllowed)
            return parse.fail("NULL connection found where not allowed");
        connection->isNull = 1;
        connection->size = 0;
        parse.next();
        return true;
    }
    connection->isNull = 0;
    if (row.isArray)
        return MIFparseArray(parse, j, row, kind, kindText);
    if (parse.tokenKind == MIF_LARRAY_TOK)
        return parse.failReturning("ERROR - Scalar connection expected, [ found");
    if (parse.tokenKind == MIF_RARRAY_TOK)
        return parse.failReturning("ERROR - Unexpected ]");
    return MIFparsePort(parse, j, row, 0, kind, kindText);
}

// Step 10: null connections and port counts against the rows.
bool MIFcheckConnections(MifCardParse& parse, const mif_conn_desc* rows)
{
    // This runs after the whole card is read, when every connection has its final size. A null
    // connection takes part in the bounds tests with size 0.
    for (int j = 0; j < parse.instance->connectionCount; j++) {
        const mif_conn_desc& row = rows[j];
        const mif_connection* connection = parse.instance->connections[j];
        if (connection->isNull && !row.nullAllowed)
            return parse.fail("Null found for connection where not allowed");
        if (row.hasLowerBound && connection->size < row.lowerBound)
            return parse.fail("Too few ports in connection");
        if (row.hasUpperBound && connection->size > row.upperBound)
            return parse.fail("Too many ports in connection");
    }
    return true;
}

// Step 11: parameters without a value against their rows.
bool MIFcheckParams(MifCardParse& parse)
{
    // Row i describes parameter i, because MIFmakeParams creates one parameter per row in the same
    // order.
    const auto* rows = static_cast<const mif_param_desc*>(parse.kind->codeParams);
    for (int i = 0; i < parse.model->paramCount; i++) {
        const mif_param_desc& row = rows[i];
        const mif_param_value* param = parse.model->params[i];
        if (param->isNull) {
            if (!row.hasDefault)
                return parse.fail("Parameter on model has no default");
            if (row.isArray && !row.hasConnectionReference)
                return parse.fail("Defaulted array parameter must have associated array connection");
            continue;
        }
        // A reference outside the connections skips the size test instead of indexing past the
        // array. Otherwise the counts must agree: three values against a connection of two ports
        // fail. The test is made for each card, since instances sharing one model can have
        // connections of different sizes.
        int reference = row.connectionReference;
        if (row.isArray && row.hasConnectionReference && reference >= 0 &&
            reference < parse.instance->connectionCount &&
            parse.instance->connections[reference]->size != param->size)
            return parse.fail("Array parameter size on model does not match connection size");
    }
    return true;
}

// Steps 1 and 2: the interned instance name and the model name.
bool MIFreadNames(MifCardParse& parse, char** name, char** modelName)
{
    // A local cursor is used because this pass only looks for the names; the connections are read
    // later from the start of the text.
    const char* cursor = parse.card->text;
    *name = MIFreadToken(&cursor);
    if (!*name)
        *name = txt_clone("");
    inp_name_insert(name, parse.table);
    if (!*cursor)
        return parse.fail("Missing model on A type device");
    // The model name is the last token, so each token replaces the one before: for "a1 in out amp"
    // the loop holds "in", then "out", and ends with "amp".
    while (char* token = MIFreadToken(&cursor)) {
        mem_release(*modelName);
        *modelName = token;
    }
    return true;
}

// Steps 3 and 4: the model, which must be of a code-model kind.
bool MIFlookUpModel(MifCardParse& parse, char* modelName)
{
    inp_model* entry = nullptr;
    if (char* error = MIFfindModel(parse.circuit, modelName, &entry, parse.table)) {
        mem_release(parse.card->errorText);
        parse.card->errorText = error;
        return false;
    }
    // An entry without a model record gets type -1 and is refused by the range test, before the
    // flag table is indexed.
    int type = entry->model ? entry->model->modelType : -1;
    if (type < 0 || type >= deviceKindCount || !codeModelKindFlags || !codeModelKindFlags[type])
        return parse.fail("Invalid model type for A type device");
    // The cast is valid only once the kind test above has passed.
    parse.model = reinterpret_cast<mif_model*>(entry->model);
    parse.kind = MIFkindOf(parse.model);
    return parse.kind != nullptr;
}

// Steps 5 and 6: the instance with its empty connections. A second card of
// the same name refills the instance the first one made.
bool MIFmakeInstance(MifCardParse& parse, char* name)
{
    InstanceHeader* header = nullptr;
    ErrorCode code = activeSimulator->instanceCreate(
        parse.circuit, reinterpret_cast<ModelHeader*>(parse.model), &header, name);
    if (code != ERR_OK)
        inp_card_error_take(parse.card, inp_error_text(code));
    // The header decides whether parsing goes on, not the code: with ERR_EXISTS the card gets the
    // error text, yet the existing instance is still refilled.
    if (!header)
        return false;
    parse.instance = reinterpret_cast<mif_instance*>(header);
    // The old connections must go before MIFinit_inst sets the record up again.
    if (code == ERR_EXISTS)
        MIFreleaseInstanceRecords(parse.instance);
    MIFinit_inst(parse.instance, parse.model);
    return true;
}

} // namespace

// Reads the card twice. The model name comes last but its kind supplies the connection rows, so
// the first pass finds the names and the second parses the connections against those rows.
void MIFparseInstanceCard(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    MifCardParse parse(circuit, table, card);
    char* name = nullptr;
    char* modelName = nullptr;
    // The order matters: the lookup needs the model name, and the instance needs the model.
    bool good = MIFreadNames(parse, &name, &modelName) && MIFlookUpModel(parse, modelName) &&
                MIFmakeInstance(parse, name);
    if (good) {
        parse.cursor = card->text;
        mem_release(MIFreadToken(&parse.cursor));
        parse.next();
        const auto* rows = static_cast<const mif_conn_desc*>(parse.kind->connections);
        for (int j = 0; good && j < parse.instance->connectionCount; j++)
            good = MIFparseConnection(parse, j, rows[j]);
        // With every row satisfied, the token must be the model name. For two single-node
        // connections, "a1 in out extra amp" stops on "extra" and fails.
        if (good && (!parse.token || std::strcmp(parse.token, modelName) != 0))
            good = parse.fail("Too many connections -- expecting model name but encountered other tokens.");
        good = good && MIFcheckConnections(parse, rows) && MIFcheckParams(parse);
    }
    // A card that failed leaves its instance in the circuit, but no setup
    // or load ever sees it: its model function would read connections,
    // ports and parameters the card did not complete.
    if (!good && parse.instance) {
        // This undoes the flags MIFparseConnection set, and MIFstamp passes over an instance whose
        // analog flag is 0. The model's flags stay, as other instances may share it.
        parse.instance->analog = 0;
        parse.instance->event = 0;
    }
    mem_release(modelName);
}
