// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Captions of ten desk controls in the eight interface languages (English,
// French, Spanish, German, Italian, Portuguese, Japanese, Chinese), written out
// here independently of the tables, so a slip in a table cell shows.
struct KnownCaptionRow
{
    const char* control;
    const char* cells[8];
};

inline constexpr KnownCaptionRow kKnownDeskCaptions[] = {
    {"N1", {"&File", "&Fichier", "&Archivo", "&Datei", "&Archivio", "&Arquivo", "ファイル", "文件(&F)"}},
    {"Screen1",
     {"&Interface", "&Interface", "&Interfaz", "&Interface", "&Interfaccia", "&Interface", "言語",
      "界面(&I)"}},
    {"ranslate2",
     {"Translation Settings", "Traduction", "Traducción", "übersetzen", "Traduzione", "Tradução",
      "翻訳環境設定", "翻译环境设置(&E)"}},
    {"Network1",
     {"Timeout Settings", "Pouce?", "Conexión", "Timeout Settings", "Prespegnimento", "Intervalo de parada",
      "タイムアウトの設定", "网络超时设置(&T)"}},
    {"Tools1",
     {"T&ools", "&Utilitaires", "&Utillajes", "&Werkzeugs", "T&ools", "T&ools", "工具", "工具(&O)"}},
    {"SetBtn", {"Swap", "Echanger", "Canjear", "Tausch", "Scambio", "Troca", "交換", "交换"}},
    {"HelpBtn", {"Viewer", "Visionner", "Visor", "Beschauer", "Visore", "Visor", "視者", "乱码"}},
    {"SpeedButton5", {"Help", "Aide", "Ayuda", "Hilfe", "Aiuto", "Ajuda", "助け", "帮助"}},
    {"TextBtn", {"Text", "Texte", "Texto", "Texte", "Testo", "Texto", "テキスト", "文本"}},
    {"ChangeBtn", {"Change", "Changer", "Demudar", "ändern", "Cambia", "Mudança", "変更", "状态"}},
};

inline QStringList knownCells(const KnownCaptionRow& row)
{
    QStringList cells;
    for (const char* cell : row.cells)
        cells.append(QString::fromUtf8(cell));
    return cells;
}
