/*
 * Joins the window stack when enabled and leaves it when disabled, keeping the reference in
 * between so that removal goes to the stack it joined.
 */
#include "ui/ClosableWindow.h"
#include "platform/ui/Button.h"
#include "ui/WindowStack.h"

bool ClosableWindow::close() {
    if (!close_button || !close_button->IsInteractable()) return false;
    close_button->Press();
    return true;
}

void ClosableWindow::OnEnable() {
    stack_ = Ref<WindowStack>(WindowStack::Instance());
    if (stack_) stack_->push(*this);
}

void ClosableWindow::OnDisable() {
    if (stack_) stack_->remove(*this);
    stack_.reset();
}
