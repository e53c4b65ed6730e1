#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The split lines of one master table: every line an array of fields, each a view into the table's text
// (which must outlive them). All fields sit in one list, so a table of hundreds of lines is cut with a
// handful of allocations instead of one string per field.
class CsvTable {
public:
    // Cuts `text` as MasterText::lineViews and MasterText::split do: lines end at LF, CR or CR LF, a final
    // line break makes no empty last line, a UTF-8 byte order mark at the start is dropped, and every
    // separator splits ("5;3;0;0;" has five fields, the last one empty). Replaces what was held.
    void read(std::string_view text, char separator);
    void clear();

    size_t size() const { return rowEnds_.size(); }
    bool empty() const { return rowEnds_.empty(); }
    std::span<const std::string_view> operator[](size_t row) const {
        const uint32_t begin = row == 0 ? 0 : rowEnds_[row - 1];
        return {fields_.data() + begin, rowEnds_[row] - begin};
    }

private:
    std::vector<std::string_view> fields_;
    std::vector<uint32_t> rowEnds_; // one past each line's last field
};
