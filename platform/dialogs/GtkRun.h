// Modal GTK dialogs inside the layer's message loop.
#pragma once

#include <gtk/gtk.h>

namespace dialogs {

// Shows a GTK dialog and runs until it answers, dispatching the thread's messages meanwhile
// (a WM_QUIT taken on the way is posted again); the dialog's response.
int RunGtkDialog(GtkWidget* dialog);

}  // namespace dialogs
