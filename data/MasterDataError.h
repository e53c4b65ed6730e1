#pragma once
#include <stdexcept>
#include <string>

// A master table that could not be read, with the place it stopped at: the resource or database, the
// row (1-based line or result row; 0 for the table as a whole) and the field.
class MasterDataError : public std::runtime_error {
public:
    // Text tables count lines, database tables result rows.
    enum class Unit { Row, Line };

    MasterDataError(std::string source, int row, std::string field, std::string detail, Unit unit = Unit::Row)
        : std::runtime_error(compose(source, row, field, detail, unit)), source_(std::move(source)),
          row_(row), field_(std::move(field)), detail_(std::move(detail)), unit_(unit) {}

    const std::string& source() const { return source_; }
    int row() const { return row_; }
    const std::string& field() const { return field_; }
    const std::string& detail() const { return detail_; }
    Unit unit() const { return unit_; }

private:
    static std::string compose(const std::string& source, int row, const std::string& field,
                               const std::string& detail, Unit unit) {
        std::string s = source;
        if (row > 0) s += (unit == Unit::Line ? ", line " : ", row ") + std::to_string(row);
        if (!field.empty()) s += ", " + field;
        return s + ": " + detail;
    }

    std::string source_;
    int row_;
    std::string field_;
    std::string detail_;
    Unit unit_;
};
