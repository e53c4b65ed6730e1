#pragma once
#include "data/MasterDataError.h"
#include <optional>
#include <string>

class Chara_Master;
class GameObject;
class Monster_Sprites;

// The start-up check of the loaded master data. A game started on half a table fails much later in ways
// no one can trace, so a table that failed to load, is short or cannot serve the game stops the start
// with one message naming the resource or database, the row and the field.
class MasterDataCheck {
public:
    // How the two tables are named in the message.
    struct Sources {
        std::string chara;
        std::string stage;
        static Sources csv();
        static Sources database();
    };

    // Empty when a game can start on the data; otherwise the message, also written to the log once.
    static std::optional<std::string> verify(const Chara_Master& master, const Monster_Sprites& stages,
                                             const MasterDataError* loadError, const Sources& sources);
    // The same for the manager object: its loader (CSVReader or DataBase) and Chara_Master, and the
    // Monster_Sprites on the object tagged "Chara_Sprites".
    static std::optional<std::string> verify(const GameObject& manager);

    // The message of the last failed check (empty when it passed), for the window.
    static const std::string& message() { return message_; }
    static bool failed() { return !message_.empty(); }

private:
    static std::optional<std::string> firstProblem(const Chara_Master& master, const Monster_Sprites& stages,
                                                   const Sources& sources);
    static std::optional<std::string> fail(const std::string& detail);

    static inline std::string message_;
};
