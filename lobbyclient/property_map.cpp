/*
 * Parses and formats the two text forms of property maps and name sets. Two local scanners cut a
 * text into paren pieces or comma pieces, and each subclass's Parse passes those pieces to the
 * base class's ordered std::map or std::set through Set or Add. Format walks that container in
 * byte-wise key order, so its output is sorted, and a key parsed twice keeps its last value. The
 * Create factories pick the form from an int, and At reaches a position by stepping through the
 * ordered container.
 */
#include "lobbyclient/property_map.h"

#include <iterator>

namespace lobby {
namespace {

// Calls take(piece) for every piece strictly between a "(" and the next ")"; an unmatched "(" ends it.
template <typename Take> void ForEachParenPiece(const std::string &text, Take take) {
    std::size_t open = text.find('(');
    while (open != std::string::npos) {
        // The search starts after the "(", so a nested "(" before the ")" stays in the piece:
        // "(a(b)" gives the piece "a(b".
        std::size_t close = text.find(')', open + 1);
        if (close == std::string::npos) return;
        take(text.substr(open + 1, close - open - 1));
        // Text between a ")" and the next "(" is skipped: "(a=1)x(b=2)" yields "a=1" and "b=2".
        open = text.find('(', close + 1);
    }
}

// Calls take(piece, last) for every piece cut at ","; last is true for the piece after the final ",".
template <typename Take> void ForEachCommaPiece(const std::string &text, Take take) {
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            // An empty text still yields one empty piece marked last, and "a," yields "a" and then
            // "" marked last.
            take(text.substr(start), true);
            return;
        }
        take(text.substr(start, comma - start), false);
        start = comma + 1;
    }
}

// A piece "key=value" (split at the first "="); false for a piece without "=".
bool SplitPair(const std::string &piece, std::string &key, std::string &value) {
    std::size_t eq = piece.find('=');
    if (eq == std::string::npos) return false;
    // The split is at the first "=", so "k=a=b" gives key "k" and value "a=b"; "=x" is kept with
    // an empty key.
    key = piece.substr(0, eq);
    value = piece.substr(eq + 1);
    return true;
}

} // namespace

std::unique_ptr<PropertyMap> PropertyMap::Create(int form) {
    if (form == 1) return std::make_unique<CommaPropertyMap>();
    return std::make_unique<ParenPropertyMap>();
}

std::unique_ptr<PropertyMap> PropertyMap::CreateComma() { return std::make_unique<CommaPropertyMap>(); }

std::string PropertyMap::Get(const std::string &key) const {
    auto it = map_.find(key);
    return it == map_.end() ? std::string() : it->second;
}

std::string PropertyMap::Take(const std::string &key) {
    auto it = map_.find(key);
    if (it == map_.end()) return std::string();
    std::string value = std::move(it->second);
    map_.erase(it);
    return value;
}

PropertyMap::Pair PropertyMap::At(int index) const {
    if (index < 0 || index >= Count()) return {};
    // std::next steps through the tree one node at a time, so the cost grows with index.
    return *std::next(map_.begin(), index);
}

void ParenPropertyMap::Parse(const std::string &text) {
    ForEachParenPiece(text, [this](const std::string &piece) {
        std::string key, value;
        if (SplitPair(piece, key, value)) Set(key, value);
    });
}

std::string ParenPropertyMap::Format() const {
    std::string out;
    for (const auto &[key, value] : map_)
        out += "(" + key + "=" + value + ")";
    return out;
}

void CommaPropertyMap::Parse(const std::string &text) {
    // The last flag is not needed here, because a piece without "=" (an empty tail included) is
    // already dropped by SplitPair.
    ForEachCommaPiece(text, [this](const std::string &piece, bool) {
        std::string key, value;
        if (SplitPair(piece, key, value)) Set(key, value);
    });
}

std::string CommaPropertyMap::Format() const {
    std::string out;
    for (const auto &[key, value] : map_) {
        if (!out.empty()) out += ',';
        out += key + "=" + value;
    }
    return out;
}

std::unique_ptr<NameSet> NameSet::Create(int flag) {
    // The sense is the reverse of PropertyMap::Create, where 1 picks the comma form; here 0 picks
    // the paren form.
    if (flag == 0) return std::make_unique<ParenNameSet>();
    return std::make_unique<CommaNameSet>();
}

std::string NameSet::At(int index) const {
    if (index < 0 || index >= Count()) return std::string();
    return *std::next(set_.begin(), index);
}

void ParenNameSet::Parse(const std::string &text) {
    ForEachParenPiece(text, [this](const std::string &piece) { Add(piece); });
}

std::string ParenNameSet::Format() const {
    std::string out;
    for (const auto &name : set_)
        out += "(" + name + ")";
    return out;
}

void CommaNameSet::Parse(const std::string &text) {
    ForEachCommaPiece(text, [this](const std::string &piece, bool last) {
        // Every piece before a "," counts, an empty one too; the tail only when it holds something.
        if (!last || !piece.empty()) Add(piece);
    });
}

std::string CommaNameSet::Format() const {
    std::string out;
    bool first = true;
    for (const auto &name : set_) {
        if (!first) out += ',';
        out += name;
        first = false;
    }
    return out;
}

} // namespace lobby
