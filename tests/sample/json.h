// A small JSON reader for the window trees the script driver writes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::sample_test {

class Json {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // Throws std::runtime_error with the offset of the first fault.
    static Json parse(std::string_view text);

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool boolean() const;
    double number() const;
    const std::string& string() const;
    const std::vector<Json>& array() const;
    // The member of that name; a null value when the object has none.
    const Json& operator[](const std::string& key) const;
    bool has(const std::string& key) const;

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Json> array_;
    std::map<std::string, Json> object_;

    friend class JsonParser;
};

} // namespace corvane::sample_test
