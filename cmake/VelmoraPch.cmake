# Precompiled headers: the Qt and standard headers that nearly every file includes are parsed
# once per library (and once for all the tests) instead of once per file. Only stable system
# headers belong here, so that editing our own headers never rebuilds a precompiled header.
set(VELMORA_PCH_CORE
  <algorithm> <functional> <memory> <optional>
  <QByteArray> <QColor> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QImage> <QList> <QObject>
  <QPainter> <QSettings> <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord> <QString> <QStringList>
  <QVariant> <QVariantMap>)
set(VELMORA_PCH_UI ${VELMORA_PCH_CORE}
  <QAction> <QApplication> <QComboBox> <QFrame> <QHBoxLayout> <QLabel> <QLineEdit> <QMenu> <QPlainTextEdit>
  <QPointer> <QPushButton> <QScrollArea> <QStackedWidget> <QTableView> <QTimer> <QToolButton> <QVBoxLayout>
  <QWidget>)
set(VELMORA_PCH_TEST ${VELMORA_PCH_UI} <QSignalSpy> <QTest>)

# velmora_precompile(<target> CORE|UI|TEST): gives the target its own precompiled header.
# velmora_precompile(<target> REUSE <other>): uses the one of <other> (same flags required).
function(velmora_precompile target kind)
  if(NOT VELMORA_PCH)
    return()
  endif()
  if(kind STREQUAL "REUSE")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${VELMORA_PCH_${kind}})
  endif()
endfunction()
