#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The time service's JSON reply. Only `st`, the server's Unix time, is used.
struct NictResponse {
    std::string id;
    double it = 0;
    double st = 0;
    int32_t leap = 0;
    int64_t next = 0;
    int32_t step = 0;

    // Fills the fields from a JSON object by name; a field that is missing, or not of its kind, stays 0.
    // None when the text is not a JSON object or its "st" is not a finite number; `why` then says which.
    static std::optional<NictResponse> FromJson(std::string_view text, std::string* why = nullptr);
};
