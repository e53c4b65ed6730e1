#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <string>
#include <vector>

class CharactorSelectItemController;
class Dropdown;

// The sort choice of the soul list: rebuilds the game state's display order from the roster by the
// chosen key and direction, then has the list start again from the top.
class soulSortDropDown : public Component {
public:
    Ref<CharactorSelectItemController> controller;
    int num = 0;

    // The fifteen choices in value order (0: the order obtained, then each key ascending and descending).
    static const std::vector<std::string>& labels();

    void reloadList();
    void OnValueChanged(Dropdown& dropdown);

protected:
    void OnEnable() override;
    void Update() override;
};
