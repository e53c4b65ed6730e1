#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <vector>

class Text;

// A floating number: rises 50 units in a second, then gives itself back to the pool. Its label (a child
// text) keeps clear of the numbers still rising next to it and of the texts it must not cross (the level
// label above the experience bar): on its first frame, once its text is set, a number that would cover
// one moves its label up a line or aside, so a burst of hits or of experience stays readable. The rise
// and its timing stay as they are. A run that draws nothing (headless) does not move labels.
class DamageText : public Component {
public:
    // A text rising numbers keep clear of, for as long as it exists.
    static void keepClearOf(Text& text);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void keepClear();
    bool placed_ = false;
    static inline std::vector<Ref<Text>> obstacles_;
};
