// The let command: "let name = expression" makes (or fills) a permanent
// vector of the current plot from the value of an expression;
// "let name[i][j] = expression" fills the block that the indices address.
// Without words it lists the vectors of the current plot.
#include "frontend/expr/expr.h"
#include "frontend/expr/expr_commands.h"

#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/words.h"
#include "frontend/rawfile/raw_display.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads the index texts after the name ("[1][2]", "[1,2]" or mixed).
// False after a message.
bool let_index_texts(const std::string& text, size_t at, std::vector<std::string>* out)
{
    // Texts are added in reading order and are not evaluated here: "[1,2][3]" gives "1", "2" and
    // "3".
    size_t p = at;
    while (p < text.size() && text[p] == '[') {
        p++;
        for (;;) {
            size_t start = p;
            while (p < text.size() && text[p] != ']' && text[p] != ',' && text[p] != '[')
                p++;
            // A missing closing bracket and an index inside an index both end here. The list may
            // already hold some texts by then, so the caller must not use it after false.
            if (p >= text.size() || text[p] == '[') {
                std::fputs("syntax error specifying index\n", stdout);
                return false;
            }
            out->push_back(text.substr(start, p - start));
            if (text[p++] == ']')
                break;
        }
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            p++;
    }
    return true;
}

// The value of one index text; false after a message.
bool let_index_value(const std::string& text, int* index)
{
    const char* cursor = text.c_str();
    expr_node* tree = nullptr;
    if (PPparse_expr(&cursor, &tree) != 0)
        return false;
    if (!checkvalid(tree)) {
        expr_node_free(tree);
        return false;
    }
    vec_record* value = ft_evaluate(tree);
    if (!value) {
        std::fprintf(cp_cur_err, "Error: Can't evaluate %s\n", text.c_str());
        expr_node_free(tree);
        return false;
    }
    if (value->vr_length != 1 || !(value->vr_flags & VF_REAL)) {
        std::fputs("Error: index is not a scalar.\n", cp_cur_err);
        expr_node_free(tree);
        return false;
    }
    // Rounds to the nearest integer, halves going up: 1.5 gives 2 and -0.4 gives 0, while -0.6
    // gives -1 and is refused below. The point is read before the tree goes, because releasing a
    // tree also frees the vectors of its leaves.
    double rounded = std::floor(value->vr_real[0] + 0.5);
    expr_node_free(tree);
    // Casting a double outside the int range is undefined, so 1e12 is first brought down to
    // 2147483647.
    if (rounded > 2147483647.0)
        rounded = 2147483647.0;
    if (rounded < -2147483647.0)
        rounded = -2147483647.0;
    *index = static_cast<int>(rounded);
    if (*index < 0) {
        std::printf("negative index (%d) is not allowed\n", *index);
        return false;
    }
    return true;
}

// Copies count points from the start of result into target, beginning at offset. The type is
// tested on target alone, so the caller must first make sure that both are real or both complex,
// that offset + count fits target and that result holds count points.
void let_copy_points(vec_record* target, int offset, const vec_record* result, int count)
{
    for (int i = 0; i < count; i++) {
        if (target->vr_flags & VF_REAL)
            target->vr_real[offset + i] = result->vr_real[i];
        else
            target->vr_complex[offset + i] = result->vr_complex[i];
    }
}

} // namespace

// The order matters: split the text at '=', evaluate the indices, evaluate the expression, find or
// make the vector, check ranges and types, then copy. No point of an existing vector is written
// until the checks have passed, so a refused command leaves the old data as it was.
void com_let(WordListNode* words)
{
    if (!words) {
        raw_display_vectors();
        return;
    }
    char* joined = wordlist_join(words);
    std::string text = joined;
    mem_release(joined);
    // The first '=' divides the command and a later one belongs to the expression, so "a = b = 2"
    // stores the result of comparing b with 2.
    size_t equals = text.find('=');
    if (equals == std::string::npos) {
        std::fputs("Error: bad let syntax\n", cp_cur_err);
        return;
    }
    std::string target = text.substr(0, equals);
    std::string expression = text.substr(equals + 1);

    std::vector<int> indices;
    size_t bracket = target.find('[');
    std::string name = target.substr(0, bracket);
    if (bracket != std::string::npos) {
        std::vector<std::string> texts;
        if (!let_index_texts(target, bracket, &texts))
            return;
        if (texts.size() > VEC_MAXDIMS) {
            std::fprintf(cp_cur_err, "Error: at most %d indices are allowed\n", VEC_MAXDIMS);
            return;
        }
        for (const std::string& t : texts) {
            int index = 0;
            if (!let_index_value(t, &index))
                return;
            indices.push_back(index);
        }
    }
    while (!name.empty() && (name.back() == ' ' || std::iscntrl(static_cast<unsigned char>(name.back()))))
        name.pop_back();
    if (name == "all" || name.find('@') != std::string::npos) {
        std::fprintf(cp_cur_err, "Error: bad variable name %s\n", name.c_str());
        return;
    }

    WordListNode word { const_cast<char*>(expression.c_str()), nullptr, nullptr };
    // Evaluated before the target is looked up or made, so a failing expression leaves no new
    // vector behind.
    expr_node* tree = ft_parse_wordlist(&word, 0);
    vec_record* result = tree ? ft_evaluate(tree) : nullptr;
    if (!result) {
        std::fprintf(cp_cur_err, "Error: Can't evaluate %s\n", expression.c_str());
        expr_node_free(tree);
        return;
    }
    if (result->vr_link)
        std::fputs("Warning: extra wildcard values ignored\n", cp_cur_err);
    bool resultComplex = !(result->vr_flags & VF_REAL);
    auto finish = [&]() {
        // A computed value is a temporary of the current plot; vec_gc
        // collects it with the leaves' chains.
        expr_node_free(tree);
    };

    vec_record* vector = vec_get(name.c_str());
    bool made = false;
    if (!vector) {
        if (!indices.empty()) {
            std::fputs("Can't assign into a subindex of a new vector\n", cp_cur_err);
            finish();
            return;
        }
        vector = vec_alloc(name.c_str(), result->vr_type, resultComplex);
        vector->vr_flags |= VF_PERMANENT;
        // At least one element is allocated even for an empty result, while the length stays 0.
        size_t n = static_cast<size_t>(result->vr_length > 0 ? result->vr_length : 1);
        if (resultComplex)
            vector->vr_complex = mem_alloc_array<ComplexValue>(n);
        else
            vector->vr_real = mem_alloc_array<double>(n);
        vector->vr_length = result->vr_length;
        vector->vr_capacity = result->vr_length;
        if (result->vr_numdims >= 2) {
            vector->vr_numdims = result->vr_numdims;
            std::memcpy(vector->vr_dims, result->vr_dims, sizeof vector->vr_dims);
        } else {
            vector->vr_numdims = 1;
            vector->vr_dims[0] = result->vr_length;
        }
        vector->vr_plot = plot_cur;
        vec_new(vector);
        if (!vector->vr_plot) {
            // No current plot to hold it (vec_new has said so).
            vec_free(vector);
            finish();
            return;
        }
        cp_kw_add_class_word(CC_VECTOR, vector->vr_name);
        made = true;
    }
    // A vector without usable dimensions is treated as one row of vr_length points, which the
    // index arithmetic below relies on.
    if (vector->vr_numdims < 1 || vector->vr_dims[0] == 0) {
        vector->vr_numdims = 1;
        vector->vr_dims[0] = vector->vr_length;
    }
    int k = static_cast<int>(indices.size());
    // Fewer indices than dimensions are allowed and address a whole block; more are refused. The
    // count is tested first so that the loop reads no entry of vr_dims beyond vr_numdims.
    bool inside = k <= vector->vr_numdims;
    for (int j = 0; inside && j < k; j++)
        inside = indices[static_cast<size_t>(j)] < vector->vr_dims[j];
    if (!inside) {
        std::fprintf(cp_cur_err, "Error: index out of range for %s\n", vector->vr_name);
        finish();
        return;
    }
    // The block is the product of the dimensions that were given no index. With dimensions 2 by 3,
    // x[1] addresses 3 points and x[1][2] a single one.
    long long block = 1;
    for (int d = k; d < vector->vr_numdims; d++)
        block *= vector->vr_dims[d];
    // An index steps over blocks as large as the product of the later dimensions. With dimensions
    // 2 by 3, x[1] starts at 1 * 3 = 3 and x[1][2] at 1 * 3 + 2 = 5.
    long long offset = 0;
    for (int j = 0; j < k; j++) {
        long long stride = 1;
        for (int d = j + 1; d < vector->vr_numdims; d++)
            stride *= vector->vr_dims[d];
        offset += indices[static_cast<size_t>(j)] * stride;
    }
    if (k == 0)
        block = vector->vr_length;
    // The dimensions may promise more points than the vector holds: 2 by 3 with a length of 4 lets
    // x[1] pass the test above, but 3 + 3 > 4 stops it here.
    if (offset + block > vector->vr_length) {
        std::fprintf(cp_cur_err, "Error: index out of range for %s\n", vector->vr_name);
        finish();
        return;
    }
    auto unmake = [&]() {
        if (made)
            vector->vr_flags = static_cast<uint16_t>(vector->vr_flags & ~VF_PERMANENT);
    };
    if (result->vr_length < block) {
        std::fprintf(cp_cur_err, "left-hand expression is too small (need %lld)\n", block);
        unmake();
        finish();
        return;
    }
    if (resultComplex != !(vector->vr_flags & VF_REAL)) {
        std::fputs("Types of vectors are not the same (real vs. complex)\n", cp_cur_err);
        unmake();
        finish();
        return;
    }
    let_copy_points(vector, static_cast<int>(offset), result, static_cast<int>(block));
    // Limits found for the old data no longer hold, so both are reset. The scale is taken from
    // result before finish releases the tree.
    vector->vr_min = 0.0;
    vector->vr_max = 0.0;
    vector->vr_scale = result->vr_scale;
    finish();
}
