#pragma once

#include <QString>
#include <QStringList>

namespace velmora::documents {

// Writes the six documents built from sample data into dir, each as PDF and as one PNG per
// page, once with the shop's gradient header and once with a header image (files named
// "facture.pdf", "facture-1.png", "facture-entete.pdf", ...). Returns the files written; the
// files that could not be written are added to failed when given.
QStringList writeSamples(const QString& dir, QStringList* failed = nullptr);

} // namespace velmora::documents
