// A small JSON reader for the tests of tavro's --json summary.
//
//   json_value   one parsed value: null, boolean, number, text, array or object
//   parse_json   parses a whole text (false when it is not exactly one JSON value)
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// Turns a JSON text into a tree of json_value nodes by recursive descent. parse_json starts a
// cursor at 0 and passes it by reference to value_at, which calls itself for nested items and
// string_at for keys and texts. Each helper moves the cursor past what it has read, and a false
// from one ends the whole parse. In a node, kind tells which field counts. Lookups with [] do not
// insert or throw, so a chain of them through a missing member ends in a null value.
struct json_value {
    enum kind_t { null, boolean, number, text, array, object } kind = null;
    bool b = false;
    double num = 0;
    std::string str;
    std::vector<json_value> items;
    std::map<std::string, json_value> members;

    // Member of an object (a null value when absent or not an object).
    const json_value& operator[](const std::string& key) const
    {
        // Static, because the reference returned must outlive the call. A node that is not an
        // object has no members, so the search alone covers that case.
        static const json_value none;
        auto it = members.find(key);
        return it == members.end() ? none : it->second;
    }
    // Item of an array (a null value when absent).
    const json_value& operator[](std::size_t i) const
    {
        static const json_value none;
        return i < items.size() ? items[i] : none;
    }
};

namespace json_detail {

// May stop at the end of the text, so callers test the cursor again before reading a character.
inline void blanks(const std::string& t, std::size_t& i)
{
    while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t'))
        ++i;
}

// Expects the cursor on the opening quote and leaves it just after the closing one. The characters
// are appended to out, which should therefore start empty; after a failure it may hold a part.
inline bool string_at(const std::string& t, std::size_t& i, std::string& out)
{
    if (i >= t.size() || t[i] != '"')
        return false;
    for (++i; i < t.size() && t[i] != '"'; ++i) {
        // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
        // UTF-8 text would be refused as control characters.
        if (static_cast<unsigned char>(t[i]) < 0x20)
            return false;
        if (t[i] != '\\') {
            out += t[i];
            continue;
        }
        if (++i >= t.size())
            return false;
        switch (t[i]) {
        case '"': case '\\': case '/': out += t[i]; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u':
            if (i + 4 >= t.size())
                return false;
            out += static_cast<char>(std::strtol(t.substr(i + 1, 4).c_str(), nullptr, 16));
            // Stops on the last hex digit; the loop's own increment then steps past it.
            i += 4;
            break;
        default: return false;
        }
    }
    if (i >= t.size())
        return false;
    ++i;
    return true;
}

// Picks the kind from the first character after blanks. v should be fresh, since items are added
// to it; blanks after the value are left to the caller.
inline bool value_at(const std::string& t, std::size_t& i, json_value& v)
{
    blanks(t, i);
    if (i >= t.size())
        return false;
    if (t[i] == '{' || t[i] == '[') {
        const bool obj = t[i] == '{';
        v.kind = obj ? json_value::object : json_value::array;
        ++i;
        blanks(t, i);
        // The empty container is settled here because the loop below demands an item. For the same
        // reason "[1,]" fails: after the comma, "]" is not a value.
        if (i < t.size() && t[i] == (obj ? '}' : ']'))
            return ++i, true;
        for (;;) {
            json_value item;
            std::string key;
            if (obj) {
                blanks(t, i);
                if (!string_at(t, i, key))
                    return false;
                blanks(t, i);
                if (i >= t.size() || t[i++] != ':')
                    return false;
            }
            if (!value_at(t, i, item))
                return false;
            // A repeated key keeps its last value.
            if (obj)
                v.members[key] = item;
            else
                v.items.push_back(item);
            blanks(t, i);
            if (i < t.size() && t[i] == ',') {
                ++i;
                continue;
            }
            if (i < t.size() && t[i] == (obj ? '}' : ']'))
                return ++i, true;
            return false;
        }
    }
    if (t[i] == '"')
        return v.kind = json_value::text, string_at(t, i, v.str);
    for (const char* word : {"null", "true", "false"}) {
        const std::string w = word;
        // Near the end of the text compare sees fewer characters and simply finds no match.
        if (t.compare(i, w.size(), w) == 0) {
            i += w.size();
            v.kind = w == "null" ? json_value::null : json_value::boolean;
            v.b = w == "true";
            return true;
        }
    }
    char* end = nullptr;
    v.num = std::strtod(t.c_str() + i, &end);
    // strtod leaves end at the start when it finds no number, which refuses any other character.
    if (end == t.c_str() + i)
        return false;
    v.kind = json_value::number;
    i = static_cast<std::size_t>(end - t.c_str());
    return true;
}

} // namespace json_detail

// Parses text as exactly one JSON value into v.
inline bool parse_json(const std::string& text, json_value& v)
{
    std::size_t i = 0;
    if (!json_detail::value_at(text, i, v))
        return false;
    // Blanks may follow the value but nothing else: "1 2" stops at position 2 of 3 and is refused.
    json_detail::blanks(text, i);
    return i == text.size();
}
