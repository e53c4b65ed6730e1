/*
 * Hides the referenced window when pressed; an empty reference does nothing.
 */
#include "ui/CloseWindow.h"

void CloseWindow::OnButton() {
    if (GameObject* w = window.get()) w->SetActive(false);
}
