/*
 * Recovers parameter names and array bounds from the text of the public headers, because function
 * types keep neither, and builds the table of callable exports. Headers are read whole, stripped
 * of comments and searched with regular expressions, so the results depend on how declarations are
 * written. A directory or file that cannot be opened gives empty results, not an error. The export
 * table does not use the parsed text; callers pair the two by function name.
 */
#include "library/export_calls.h"

#include <fstream>
#include <regex>
#include <sstream>

#include <dirent.h>

namespace kvlib {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Each comment becomes a space, so the words around it do not join, and prototypes quoted in
// comments are not picked up.
std::string strip_comments(const std::string& text) {
    static const std::regex comments(R"(/\*[\s\S]*?\*/|//[^\n]*)");
    return std::regex_replace(text, comments, " ");
}

std::vector<std::string> header_texts() {
    std::vector<std::string> out;
    std::string dir = std::string(KVRCC_INCLUDE_DIR) + "/kvrcc";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 2 && n.compare(n.size() - 2, 2, ".h") == 0) out.push_back(strip_comments(read_file(dir + "/" + n)));
        }
        closedir(d);
    }
    return out;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\n"), e = s.find_last_not_of(" \t\n");
    // Without the test for blank text, substr would throw for a start position of npos.
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// The name is the last run of identifier characters before any bracket: "const int dstStep[3]"
// gives count 3 and name "dstStep". Empty brackets give count 0, the same as no array.
Param parse_param(const std::string& text) {
    Param p;
    std::string t = trim(text);
    size_t br = t.find('[');
    if (br != std::string::npos) {
        p.count = std::atoi(t.c_str() + br + 1);
        t = trim(t.substr(0, br));
    }
    size_t e = t.size();
    size_t b = e;
    while (b > 0 && (std::isalnum(static_cast<unsigned char>(t[b - 1])) || t[b - 1] == '_')) --b;
    p.name = t.substr(b, e - b);
    return p;
}

}  // namespace

std::map<std::string, std::vector<Param>> header_prototypes() {
    std::map<std::string, std::vector<Param>> out;
    static const std::regex proto(R"(\bStatus\s+(kvri\w+)\s*\(([^;]*?)\)\s*;)");
    for (const std::string& text : header_texts()) {
        for (std::sregex_iterator it(text.begin(), text.end(), proto), end; it != end; ++it) {
            std::vector<Param> params;
            std::string list = (*it)[2].str(), cur;
            int depth = 0;
            for (char c : list) {
                if (c == '[' || c == '(') ++depth;
                if (c == ']' || c == ')') --depth;
                if (c == ',' && depth == 0) {
                    params.push_back(parse_param(cur));
                    cur.clear();
                } else {
                    cur += c;
                }
            }
            // The last parameter has no comma after it, so it is added here. An empty list or a
            // lone "void" leaves no parameters.
            if (trim(cur) != "" && trim(cur) != "void") params.push_back(parse_param(cur));
            out[(*it)[1].str()] = params;
        }
    }
    return out;
}

std::set<int> documented_statuses() {
    std::set<int> out;
    std::string text = strip_comments(read_file(std::string(KVRCC_INCLUDE_DIR) + "/kvrcc/types.h"));
    static const std::regex value(R"(\b(?:Status|Warning)[A-Za-z]+\s*=\s*(-?[0-9]+))");
    for (std::sregex_iterator it(text.begin(), text.end(), value), end; it != end; ++it)
        out.insert(std::stoi((*it)[1].str()));
    return out;
}

std::string describe(const Choice& c, const Draw& d) {
    std::ostringstream o;
    o << (c.kind == Choice::Plain ? "plain" : "random") << " arguments";
    if (c.nullParam >= 0) o << ", parameter " << c.nullParam << (c.nullEntry >= 0 ? " entry " + std::to_string(c.nullEntry) : "") << " null";
    o << "; integers drawn:";
    for (auto v : d.ints) o << ' ' << v;
    if (!d.reals.empty()) o << "; reals drawn:";
    for (auto v : d.reals) o << ' ' << v;
    return o.str();
}

const std::vector<Export>& exports() {
    static const std::vector<Export> table = [] {
        std::vector<Export> all = {
#define KVRCC_EXPORT(name) make_export<&name>(#name),
#include "export_list.inc"
#undef KVRCC_EXPORT
        };
        std::vector<Export> ops;
        for (const auto& e : all)
            if (e.call) ops.push_back(e);
        return ops;
    }();
    return table;
}

}  // namespace kvlib
