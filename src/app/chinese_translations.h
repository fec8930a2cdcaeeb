#pragma once

class QCoreApplication;

// Loads Qt's own Simplified Chinese translations, so that every standard dialog and context menu speaks the
// window's language whatever the system's locale. Returns false where the translations are not installed; the
// program then runs with Qt's English texts.
bool install_chinese_translations(QCoreApplication& application);
