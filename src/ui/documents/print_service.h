#pragma once

#include "documents/document.h"

#include <functional>

class QWidget;

namespace velmora::ui {

// The print service of the documents: Qt's print preview in French, with printer choice and
// "Enregistrer en PDF". Nothing is written to disk unless the user saves.
class PrintService {
public:
    // Makes the preview dialog the service that PrintModule hands its documents to.
    static void install();

    // Shows the document in the preview dialog; returns once the dialog is closed.
    static void print(const documents::Document& document, QWidget* parent = nullptr);

    // Runs a PrintModule call for a screen: any error is logged and shown over anchor as
    // "Erreur lors de l'impression: {error}". False after an error.
    static bool run(QWidget* anchor, const std::function<void()>& print);

    // The receipt of a stored sale, for the roll chosen in "Paramètres": printed on the receipt
    // printer chosen there when the system knows it, else saved as a PDF the roll's width in the
    // "Tickets" folder of the documents (named after the sale, replaced by a reprint). What
    // happened is shown over anchor. Returns the PDF's path, empty when it went to the printer
    // or failed.
    static QString printTicket(QWidget* anchor, qint64 venteId);
};

} // namespace velmora::ui
