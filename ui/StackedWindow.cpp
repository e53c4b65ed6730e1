/*
 * Takes a drawing order from its layer when shown and reports back when hidden, switching the
 * sheet along with the window.
 */
#include "ui/StackedWindow.h"
#include "platform/core/Scene.h"
#include "platform/render/Canvas.h"
#include "ui/WindowLayer.h"

int StackedWindow::sortingOrder() const {
    return canvas ? canvas->sortingOrder : 0;
}

void StackedWindow::OnEnable() {
    if (!layer || !canvas) return;
    const int order = layer->show(*this);
    canvas->sortingOrder = order;
    // One below the window: order 10 puts the sheet at 9.
    if (sheet_canvas) sheet_canvas->sortingOrder = order - 1;
    if (sheet) sheet->SetActive(true);
}

void StackedWindow::OnDisable() {
    if (layer) layer->hide(*this);
    if (sheet) sheet->SetActive(false);
}

// The sheet is an object of its own, so it has to be destroyed along with the window.
void StackedWindow::OnDestroy() {
    if (sheet) scene().Destroy(sheet.get());
}
