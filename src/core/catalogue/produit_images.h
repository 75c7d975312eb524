#pragma once

#include <QString>

namespace velmora::catalogue {

// The folder of product pictures: "images" in the documents directory.
QString produitImagesDir();

// Copies a chosen picture into the pictures folder as "{millis}_{file name}" (millis from the
// clock). Returns the copy's full path, or an empty text with *error set. The source stays.
QString copyProduitImage(const QString& source, QString* error = nullptr);

} // namespace velmora::catalogue
