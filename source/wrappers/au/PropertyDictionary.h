#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

/**
    Stand-in for a Core Foundation property-list dictionary, as the Audio Unit class-info
    property carries it: text keys, each with a number, a text or a block of bytes.
*/
class PropertyDictionary final
{
public:
    using Bytes = std::vector<std::uint8_t>;
    using Value = std::variant<std::int64_t, std::string, Bytes>;

    void set (const std::string& key, Value value) { entries[key] = std::move (value); }
    void remove (const std::string& key) { entries.erase (key); }
    bool contains (const std::string& key) const { return entries.count (key) != 0; }
    bool empty() const { return entries.empty(); }

    /** The entry under `key` if it exists and holds a T, else nullptr. */
    template <typename T>
    const T* find (const std::string& key) const
    {
        const auto it = entries.find (key);
        return it != entries.end() ? std::get_if<T> (&it->second) : nullptr;
    }

    std::vector<std::string> keys() const
    {
        std::vector<std::string> result;
        for (const auto& entry : entries)
            result.push_back (entry.first);
        return result;
    }

private:
    std::map<std::string, Value> entries;
};
