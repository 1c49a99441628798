// Defining, expanding and removing user-defined functions.
//
// Ownership of shared nodes: an expansion shares the body's vector leaves
// and the actual argument subtrees instead of copying them; en_uses counts
// the holders, so each tree releases only its own uses. A definition holds
// one use of its body's root.
#include "frontend/expr/udf.h"

#include "frontend/expr/expr.h"

#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

udf_record* udf_list = nullptr;

namespace {

// The formal arguments of the definition whose body is being parsed.
const std::vector<std::string>* udf_parsing_formals = nullptr;

const char* udf_formals_of(const udf_record* definition)
{
    return definition->udf_name + std::strlen(definition->udf_name) + 1;
}

// The position of a name among the packed formal arguments, or -1.
int udf_formal_index(const char* formals, int arity, const char* name)
{
    const char* formal = formals;
    for (int k = 0; k < arity; k++) {
        if (std::strcmp(formal, name) == 0)
            return k;
        formal += std::strlen(formal) + 1;
    }
    return -1;
}

bool udf_is_comma(const expr_node* node)
{
    return node && node->en_operator && node->en_operator->eo_number == EXPR_OP_COMMA;
}

// a, b, c is a, (b, c): one more argument per comma down the right side.
int udf_argument_count(const expr_node* argument)
{
    if (!argument)
        return 0;
    int count = 1;
    for (const expr_node* node = argument; udf_is_comma(node); node = node->en_right)
        count++;
    return count;
}

expr_node* udf_actual_argument(expr_node* argument, int k)
{
    expr_node* node = argument;
    for (int j = 0; j < k && udf_is_comma(node); j++)
        node = node->en_right;
    return udf_is_comma(node) ? node->en_left : node;
}

expr_node* udf_share(expr_node* node)
{
    node->en_uses++;
    return node;
}

// The formal argument that a name v(f), V(f), i(f) or I(f) refers to, or
// -1 when the name has another form.
int udf_reference_index(const char* name, const char* formals, int arity)
{
    size_t length = std::strlen(name);
    if (length < 4 || !std::strchr("vViI", name[0]) || name[1] != '(' || name[length - 1] != ')')
        return -1;
    std::string inner(name + 2, length - 3);
    return udf_formal_index(formals, arity, inner.c_str());
}

// The leaf for v(<actual>) or i(<actual>): the actual argument must be a
// leaf, whose vector name is the node or device (a number leaf is named by
// its whole-number text). A name that already reads v(...) (a node found
// through its voltage) is taken as it is.
expr_node* udf_node_reference(char letter, const expr_node* actual)
{
    if (!actual || !actual->en_value) {
        std::fputs("Error: bad v() syntax\n", cp_cur_err);
        return nullptr;
    }
    const char* name = actual->en_value->vr_name;
    std::string text;
    size_t length = std::strlen(name);
    if (length >= 3 && (name[0] | 0x20) == (letter | 0x20) && name[1] == '(' && name[length - 1] == ')')
        text = name;
    else
        text = std::string(1, letter) + "(" + name + ")";
    return udf_share(mknamenode(text.c_str()));
}

// A leaf's value for a new root: a temporary copy in the current plot, or a
// new placeholder for a placeholder.
vec_record* udf_leaf_value_copy(const vec_record* value)
{
    if (value->vr_length == 0 && !value->vr_plot) {
        vec_record* placeholder = vec_alloc(value->vr_name, 0, false);
        placeholder->vr_numdims = 0;
        return placeholder;
    }
    vec_record* copy = vec_copy(value);
    copy->vr_plot = nullptr;
    vec_new(copy);
    return copy;
}

// The caller of udf_expand_call owns the root it gets (no use counted). A
// root that a definition or another tree still holds is replaced by a new
// node of the same content.
expr_node* udf_own_root(expr_node* root)
{
    if (root->en_uses <= 1) {
        root->en_uses = 0;
        return root;
    }
    auto* fresh = static_cast<expr_node*>(mem_alloc(sizeof(expr_node)));
    if (root->en_value) {
        fresh->en_value = udf_leaf_value_copy(root->en_value);
    } else {
        fresh->en_function = root->en_function;
        fresh->en_operator = root->en_operator;
        if ((fresh->en_left = root->en_left))
            fresh->en_left->en_uses++;
        if ((fresh->en_right = root->en_right))
            fresh->en_right->en_uses++;
    }
    expr_node_free(root);
    return fresh;
}

void udf_free(udf_record* definition)
{
    expr_node_free(definition->udf_tree);
    mem_release(definition->udf_name);
    mem_release(definition);
}

// Every leaf of the body whose vector is a temporary of the parse (in a
// plot) gets a private copy linked into no plot, so that collecting the
// temporaries after the command leaves the definition intact. Leaves
// shared with other definitions hold private copies already.
void udf_keep_vectors(expr_node* node)
{
    if (!node)
        return;
    if (vec_record* value = node->en_value) {
        if (value->vr_plot) {
            vec_record* kept = vec_copy(value);
            kept->vr_plot = nullptr;
            kept->vr_scale = nullptr;
            node->en_value = kept;
            vec_free(value);
        }
        return;
    }
    udf_keep_vectors(node->en_left);
    udf_keep_vectors(node->en_right);
}

// Splits "f(a,b)" into the packed list f, a, b: '(' counts an argument
// unless ')' follows, ',' counts one; the formal names go to *formals.
std::string udf_pack_names(const std::string& joined, int* arity, std::vector<std::string>* formals)
{
    std::string packed = joined;
    *arity = 0;
    for (size_t i = 0; i < packed.size(); i++) {
        char c = packed[i];
        if (c == '(' && (i + 1 >= packed.size() || packed[i + 1] != ')'))
            ++*arity;
        else if (c == ',')
            ++*arity;
        if (c == '(' || c == ',' || c == ')')
            packed[i] = '\0';
    }
    packed += '\0';
    const char* formal = packed.c_str() + std::strlen(packed.c_str()) + 1;
    for (int k = 0; k < *arity; k++) {
        formals->emplace_back(formal);
        formal += std::strlen(formal) + 1;
    }
    return packed;
}

bool udf_is_predefined(const std::string& name)
{
    for (const expr_function* row = expr_functions; row->ef_name; row++) {
        if (name == row->ef_name)
            return true;
    }
    return false;
}

// The body's first tree, parsed with v(f) and i(f) kept as placeholders;
// null when it does not parse or holds no token.
expr_node* udf_parse_body(const std::string& body, const std::vector<std::string>& formals)
{
    const char* cursor = body.c_str();
    expr_node* chain = nullptr;
    udf_parsing_formals = &formals;
    int status = PPparse_expr(&cursor, &chain);
    udf_parsing_formals = nullptr;
    if (status != 0 || !chain)
        return nullptr;
    expr_node* rest = chain->en_next;
    chain->en_next = nullptr;
    expr_node_free(rest);
    return chain;
}

void udf_store(const std::string& packed, const char* name, int arity, expr_node* tree)
{
    // The definition holds one use of its root.
    tree->en_uses = 1;
    for (udf_record* d = udf_list; d; d = d->udf_next) {
        if (std::strcmp(d->udf_name, name) == 0 && d->udf_arity == arity) {
            expr_node_free(d->udf_tree);
            mem_release(d->udf_name);
            d->udf_name = mem_alloc_array<char>(packed.size());
            std::memcpy(d->udf_name, packed.data(), packed.size());
            d->udf_tree = tree;
            return;
        }
    }
    auto* d = static_cast<udf_record*>(mem_alloc(sizeof(udf_record)));
    d->udf_name = mem_alloc_array<char>(packed.size());
    std::memcpy(d->udf_name, packed.data(), packed.size());
    d->udf_arity = arity;
    d->udf_tree = tree;
    d->udf_next = udf_list;
    udf_list = d;
    cp_kw_add_class_word(CC_UDFUNC, d->udf_name);
}

} // namespace

bool udf_formal_reference(const char* text)
{
    if (!udf_parsing_formals)
        return false;
    size_t length = std::strlen(text);
    if (length < 4 || !std::strchr("vViI", text[0]) || text[1] != '(' || text[length - 1] != ')')
        return false;
    std::string inner(text + 2, length - 3);
    for (const std::string& formal : *udf_parsing_formals) {
        if (formal == inner)
            return true;
    }
    return false;
}

expr_node* trcopy(expr_node* tree, const char* formals, int arity, expr_node* argument)
{
    if (const vec_record* value = tree->en_value) {
        if (value->vr_length > 0 || std::strcmp(value->vr_name, "list") == 0)
            return udf_share(tree);
        int k = udf_formal_index(formals, arity, value->vr_name);
        if (k >= 0)
            return udf_share(udf_actual_argument(argument, k));
        k = udf_reference_index(value->vr_name, formals, arity);
        if (k >= 0)
            return udf_node_reference(value->vr_name[0], udf_actual_argument(argument, k));
        return udf_share(tree);
    }
    auto* copy = static_cast<expr_node*>(mem_alloc(sizeof(expr_node)));
    copy->en_function = tree->en_function;
    copy->en_operator = tree->en_operator;
    copy->en_uses = 1;
    if (tree->en_left && !(copy->en_left = trcopy(tree->en_left, formals, arity, argument))) {
        expr_node_free(copy);
        return nullptr;
    }
    if (tree->en_right && !(copy->en_right = trcopy(tree->en_right, formals, arity, argument))) {
        expr_node_free(copy);
        return nullptr;
    }
    return copy;
}

expr_node* udf_expand_call(const char* name, expr_node* argument, bool* failed)
{
    *failed = false;
    int count = udf_argument_count(argument);
    const udf_record* match = nullptr;
    const udf_record* seen = nullptr;
    for (const udf_record* d = udf_list; d; d = d->udf_next) {
        if (std::strcmp(d->udf_name, name) != 0)
            continue;
        if (d->udf_arity == count) {
            match = d;
            break;
        }
        seen = d;
    }
    if (!match) {
        if (seen)
            std::fprintf(cp_cur_err, "Warning: the user-defined function %s has %d args\n", name, seen->udf_arity);
        return nullptr;
    }
    // The expansion holds the argument while it shares its subtrees; the
    // parts it did not use go with the hold.
    if (argument)
        argument->en_uses++;
    expr_node* result = trcopy(match->udf_tree, udf_formals_of(match), match->udf_arity, argument);
    expr_node_free(argument);
    if (!result) {
        *failed = true;
        return nullptr;
    }
    return udf_own_root(result);
}

void com_define(WordListNode* words)
{
    if (!words) {
        udf_print_named("");
        return;
    }
    // 1-2. The name and argument text runs up to the first ')'; what follows
    // it in that word, then the next words, are the body.
    std::string joined;
    std::vector<std::string> bodyWords;
    const WordListNode* w = words;
    for (; w; w = w->next) {
        const char* word = w->word ? w->word : "";
        const char* close = std::strchr(word, ')');
        if (!close) {
            joined += word;
            continue;
        }
        joined.append(word, static_cast<size_t>(close - word));
        joined += ')';
        if (close[1])
            bodyWords.emplace_back(close + 1);
        break;
    }
    if (w) {
        for (const WordListNode* b = w->next; b; b = b->next)
            bodyWords.emplace_back(b->word ? b->word : "");
    }
    if (bodyWords.empty()) {
        udf_print_named(joined.c_str());
        return;
    }
    // 3. A built-in name cannot be redefined (compared as typed).
    std::string name = joined.substr(0, joined.find_first_of(" \t("));
    if (udf_is_predefined(name)) {
        std::fprintf(cp_cur_err, "Error: %s is a predefined function.\n", name.c_str());
        return;
    }
    int arity = 0;
    std::vector<std::string> formals;
    std::string packed = udf_pack_names(joined, &arity, &formals);
    // 4. The body; a parse error has been reported by the parser.
    std::string body;
    for (const std::string& b : bodyWords) {
        if (!body.empty())
            body += ' ';
        body += b;
    }
    expr_node* tree = udf_parse_body(body, formals);
    if (!tree)
        return;
    // 5-7. Private copies of its vectors, then the definition.
    udf_keep_vectors(tree);
    udf_store(packed, packed.c_str(), arity, tree);
}

void com_undefine(WordListNode* words)
{
    if (!words)
        return;
    bool all = words->word && words->word[0] == '*';
    for (const WordListNode* w = words; w; w = w->next) {
        const char* word = w->word ? w->word : "";
        udf_record** link = &udf_list;
        while (*link) {
            udf_record* d = *link;
            if (all || std::strcmp(d->udf_name, word) == 0) {
                *link = d->udf_next;
                if (all)
                    cp_kw_remove(CC_UDFUNC, d->udf_name);
                udf_free(d);
            } else {
                link = &d->udf_next;
            }
        }
        if (all)
            return;
        cp_kw_remove(CC_UDFUNC, word);
    }
}

void udf_reset()
{
    while (udf_list) {
        udf_record* d = udf_list;
        udf_list = d->udf_next;
        udf_free(d);
    }
}
