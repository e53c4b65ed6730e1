#pragma once
#include "platform/core/ControlEvent.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Selectable.h"
#include <memory>
#include <string>
#include <vector>

class Text;
class Image;

// A choice among options. A press opens the list as a child object named "Dropdown List" (its own canvas,
// drawn above everything, with one row per option and a blocker just behind it that closes it); picking a
// row sets the value and closes the list. When something switches the list's sorting override off, the
// blocker follows, so the rows stay above it and can still be picked.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;   // shows the chosen option
    Ref<Image> captionImage; // shows its picture, when it has one
    ControlEvent<int> onValueChanged;
    // Look of the open list (canvas units).
    float itemHeight = 60;
    float listMaxHeight = 600;
    int itemFontSize = 30;
    Color listColor{1, 1, 1, 1};
    Color itemTextColor{0.2f, 0.2f, 0.2f, 1};
    Color selectedColor{0.8f, 0.9f, 1, 1};
    std::shared_ptr<Sprite> listSprite;

    int value() const { return value_; }
    // Clamped to the options; a change raises onValueChanged and refreshes the caption.
    void setValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& opts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const;
    // The open list object (null while closed).
    GameObject* list() const;

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void set(int v, bool notify);
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};
