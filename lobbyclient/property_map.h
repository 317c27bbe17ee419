// Key/value texts (session properties, a player's location) and sets of names, each with two text forms:
//   paren form: every pair or name between "(" and ")", back to back: "(a=1)(b=2)", "(ann)(bob)";
//   comma form: pairs or names joined by ",":                          "a=1,b=2",     "ann,bob".
// Keys and names are ordered byte-wise. Parsing never fails: what cannot be read as a pair or a name is
// skipped, and an unmatched "(" ends the parse keeping what came before. Parsing adds to what is held.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lobby {

class PropertyMap {
public:
    using Pair = std::pair<std::string, std::string>;

    // form 1: comma form; any other value: paren form.
    static std::unique_ptr<PropertyMap> Create(int form);
    static std::unique_ptr<PropertyMap> CreateComma();

    virtual ~PropertyMap() = default;
    void Clear() { map_.clear(); }
    // Adds the pairs found in text; a key found again is overwritten.
    virtual void Parse(const std::string &text) = 0;
    virtual std::string Format() const = 0;
    void Set(const std::string &key, const std::string &value) { map_[key] = value; }
    // Appends a copy of every pair, in order.
    void Enumerate(std::vector<Pair> &out) const { out.insert(out.end(), map_.begin(), map_.end()); }
    // The value, or "" when absent.
    std::string Get(const std::string &key) const;
    bool Has(const std::string &key) const { return map_.count(key) != 0; }
    // The value, erasing the pair; "" when absent.
    std::string Take(const std::string &key);
    int Count() const { return static_cast<int>(map_.size()); }
    // The pair at a 0-based position, or two empty strings past the end.
    Pair At(int index) const;

protected:
    std::map<std::string, std::string> map_;
};

class ParenPropertyMap : public PropertyMap {
public:
    void Parse(const std::string &text) override;
    std::string Format() const override;
};

class CommaPropertyMap : public PropertyMap {
public:
    void Parse(const std::string &text) override;
    std::string Format() const override;
};

class NameSet {
public:
    // flag 0: paren form; any other value: comma form.
    static std::unique_ptr<NameSet> Create(int flag);

    virtual ~NameSet() = default;
    void Clear() { set_.clear(); }
    // Adds the names found in text; names already held stay.
    virtual void Parse(const std::string &text) = 0;
    virtual std::string Format() const = 0;
    void Add(const std::string &name) { set_.insert(name); }
    bool Contains(const std::string &name) const { return set_.count(name) != 0; }
    void Remove(const std::string &name) { set_.erase(name); }
    int Count() const { return static_cast<int>(set_.size()); }
    void Enumerate(std::vector<std::string> &out) const { out.insert(out.end(), set_.begin(), set_.end()); }
    // The name at a 0-based position, or "" past the end.
    std::string At(int index) const;

protected:
    std::set<std::string> set_;
};

class ParenNameSet : public NameSet {
public:
    void Parse(const std::string &text) override;
    std::string Format() const override;
};

class CommaNameSet : public NameSet {
public:
    void Parse(const std::string &text) override;
    std::string Format() const override;
};

} // namespace lobby
