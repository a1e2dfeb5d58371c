// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/interface/InterfaceCaptions.h"

#include "common/Version.h"

#include <iterator>

namespace parlomat::desk {

namespace {
// Columns: English, French, Spanish, German, Italian, Portuguese, Japanese, Chinese.
struct CaptionRow
{
    const char* control;
    const char* cells[InterfaceLanguages::Count];
};

// The desk's table. The English column is the window as designed, except
// "Network1", which the window shows as "Server Settings" until a language is
// chosen. Some French, German and Japanese cells are kept as the product has
// always shown them (lower-case German verbs, "Pouce?"), since users know them.
constexpr CaptionRow kDeskRows[] = {
    // File menu
    {"N1", {"&File", "&Fichier", "&Archivo", "&Datei", "&Archivio", "&Arquivo", "ファイル", "文件(&F)"}},
    {"Opensourcefile1",
     {"&Open Source Document ...", "&Ouvrir ...", "&Abrir documento de origen ...",
      "Quelldokument ö&ffnen ...", "&Apri documento di origine ...", "&Abrir documento de origem ...",
      "原文を開く...", "打开源文档(&O)..."}},
    {"Open1",
     {"&Save Translated Document ...", "&Enregistrer ...", "&Guardar documento traducido ...",
      "Übersetzung &speichern ...", "&Salva documento tradotto ...", "&Salvar documento traduzido ...",
      "訳文を保存...", "保存译文(&S)..."}},
    {"Print1",
     {"Print ...", "Imprimer ...", "Imprimir ...", "Drucken ...", "Stampa ...", "Imprimir ...", "印刷...",
      "打印(&P)..."}},
    {"PrinterSetup1",
     {"Printer Setup", "Mise en Imprimer", "Configurar impresora", "Druckereinrichtung", "Imposta stampante",
      "Configurar impressora", "プリンターの設定", "打印设置(&R)"}},
    {"Exit1", {"E&xit", "&Quitter", "&Salir", "&Beenden", "&Esci", "Sai&r", "終了", "退出(&X)"}},
    // Edit menu
    {"Edit1", {"&Edit", "&Edition", "&Edición", "&Bearbeiten", "&Modifica", "&Editar", "編集", "编辑(&E)"}},
    {"Undo1", {"Undo", "Découdre", "Deshacer", "Rückgängig", "Annulla", "Desfazer", "元に戻す", "撤销(&U)"}},
    {"Redo1", {"Redo", "Refaire", "Rehacer", "Wiederholen", "Ripeti", "Refazer", "やり直し", "重做(&R)"}},
    {"Copy1", {"Copy", "Copier", "Copiar", "Kopieren", "Copia", "Copiar", "コピー", "复制(&C)"}},
    {"Cut1", {"Cut", "Couper", "Cortar", "Ausschneiden", "Taglia", "Recortar", "切り取り", "剪切(&T)"}},
    {"Paste1", {"Paste", "Coller", "Pegar", "Einfügen", "Incolla", "Colar", "貼り付け", "粘贴(&P)"}},
    {"SelectAll1",
     {"Select All", "Tout Sélectionner", "Seleccionar todo", "Alles auswählen", "Seleziona tutto",
      "Selecionar tudo", "すべて選択", "全选(&A)"}},
    {"Find1",
     {"Find ...", "Trouver Dans Cette Page...", "Buscar ...", "Suchen ...", "Trova ...", "Localizar ...",
      "検索...", "查找(&F)..."}},
    {"Replace1",
     {"Replace ...", "Remplacer ...", "Reemplazar ...", "Ersetzen ...", "Sostituisci ...", "Substituir ...",
      "置換...", "替换(&H)..."}},
    // Translate menu
    {"ranslate1",
     {"&Translate", "&Traduire", "&Traducir", "&Übersetzen", "&Traduci", "&Traduzir", "翻訳", "翻译(&T)"}},
    {"ranslateSinglethreaded1",
     {"Translate", "Traduire", "Traducir", "Übersetzen", "Traduci", "Traduzir", "翻訳", "翻译(&T)"}},
    // Server menu
    {"Server1",
     {"&Server", "&Serveur", "&Servidor", "&Server", "&Server", "&Servidor", "サーバー", "服务器(&S)"}},
    {"XMethodMenu",
     {"Server 1", "Serveur 1", "Servidor 1", "Server 1", "Server 1", "Servidor 1", "サーバー 1", "服务器 1"}},
    {"Xmethod2001",
     {"Server 2", "Serveur 2", "Servidor 2", "Server 2", "Server 2", "Servidor 2", "サーバー 2", "服务器 2"}},
    {"VelociGenMenu",
     {"Server 3", "Serveur 3", "Servidor 3", "Server 3", "Server 3", "Servidor 3", "サーバー 3", "服务器 3"}},
    // Interface and (hidden) Voice menus
    {"Screen1",
     {"&Interface", "&Interface", "&Interfaz", "&Interface", "&Interfaccia", "&Interface", "言語",
      "界面(&I)"}},
    {"Voice1", {"&Voice", "&Voix", "&Voz", "S&timme", "&Voce", "&Voz", "音声", "语音(&V)"}},
    // Preference menu
    {"Preference1",
     {"&Preference", "&Préférences", "&Preferencias", "&Einstellungen", "&Preferenze", "&Preferências",
      "環境設定", "首选项(&P)"}},
    {"ranslate2",
     {"Translation Settings", "Traduction", "Traducción", "übersetzen", "Traduzione", "Tradução",
      "翻訳環境設定", "翻译环境设置(&E)"}},
    {"Network1",
     {"Timeout Settings", "Pouce?", "Conexión", "Timeout Settings", "Prespegnimento", "Intervalo de parada",
      "タイムアウトの設定", "网络超时设置(&T)"}},
    {"ProxySettings1",
     {"Proxy Settings", "Mandataire", "Servidor proxy", "Proxy-Einstellungen", "Server proxy",
      "Servidor proxy", "プロキシの設定", "代理服务器设置(&P)"}},
    // Tools and Help menus
    {"Tools1",
     {"T&ools", "&Utilitaires", "&Utillajes", "&Werkzeugs", "T&ools", "T&ools", "工具", "工具(&O)"}},
    {"Help1", {"&Help", "&Aide", "A&yuda", "&Hilfe", "Ai&uto", "Aj&uda", "ヘルプ", "帮助(&H)"}},
    {"Manual1",
     {"Manual", "Manuel", "Manual", "Handbuch", "Manuale", "Manual", "マニュアル", "使用手册(&M)"}},
    {"Update1",
     {"Live Update ...", "Réactualiser ...", "Actualizar en línea ...", "Online-Aktualisierung ...",
      "Aggiornamento in linea ...", "Atualização on-line ...", "オンライン更新...", "在线更新(&U)..."}},
    {"Homepage1",
     {"Homepage ...", "page d'accueil ...", "Página de inicio ...", "Homepage ...", "Sito web ...",
      "Página inicial ...", "ホームページ...", "访问主页(&W)..."}},
    {"About1",
     {"About ...", "A propos de ...", "Acerca de ...", "Über ...", "Informazioni su ...", "Sobre ...",
      "バージョン情報...", "关于(&A)..."}},
    // Toolbar
    {"OpenBtn", {"Open", "Ouvrir", "Abrir", "Öffnen", "Apri", "Abrir", "開く", "打开"}},
    {"SaveBtn", {"Save", "Enregistrer", "Guardar", "Sichern", "Salva", "Salvar", "保存", "保存"}},
    {"TransBtn", {"Translate", "Traduire", "Traducir", "Übersetzen", "Traduci", "Traduzir", "翻訳", "翻译"}},
    {"ClearBtn", {"Clear", "Effacer", "Borrar", "Leeren", "Cancella", "Limpar", "クリア", "清除"}},
    {"BitBtn6", {"Undo", "Découdre", "Deshacer", "Rückgängig", "Annulla", "Desfazer", "元に戻す", "撤销"}},
    {"FontBtn", {"Font", "Police", "Fuente", "Schrift", "Carattere", "Fonte", "フォント", "字体"}},
    {"SpeedButton1", {"Color", "Coloris", "Color", "Farbe", "Colore", "Cor", "色", "颜色"}},
    {"SpeedButton2", {"Print", "Imprimer", "Imprimir", "Drucken", "Stampa", "Imprimir", "印刷", "打印"}},
    {"SetBtn", {"Swap", "Echanger", "Canjear", "Tausch", "Scambio", "Troca", "交換", "交换"}},
    {"HelpBtn", {"Viewer", "Visionner", "Visor", "Beschauer", "Visore", "Visor", "視者", "乱码"}},
    {"SpeedButton5", {"Help", "Aide", "Ayuda", "Hilfe", "Aiuto", "Ajuda", "助け", "帮助"}},
    // Web view
    {"LblAddress",
     {"Address", "Adresse", "Dirección", "Adresse", "Indirizzo", "Endereço", "アドレス", "地址"}},
    {"TextBtn", {"Text", "Texte", "Texto", "Texte", "Testo", "Texto", "テキスト", "文本"}},
    {"ChangeBtn", {"Change", "Changer", "Demudar", "ändern", "Cambia", "Mudança", "変更", "状态"}},
    {"BackBtn", {"Back", "Précédent", "Atrás", "Zurück", "Indietro", "Voltar", "戻る", "后退"}},
    {"ForwardBtn", {"Forward", "Suivant", "Adelante", "Vorwärts", "Avanti", "Avançar", "進む", "前进"}},
    {"GoBtn", {"Go", "Aller", "Ir", "Los", "Vai", "Ir", "移動", "转到"}},
    {"StopBtn", {"Stop", "Arrêter", "Detener", "Stopp", "Interrompi", "Parar", "中止", "停止"}},
    {"RefreshBtn",
     {"Refresh", "Refresh", "Actualizar", "Aktualisieren", "Aggiorna", "Atualizar", "更新", "刷新"}},
    {"HomeBtn", {"Home", "Maison", "Inicio", "Startseite", "Home", "Início", "ホーム", "主页"}},
    {"ObBtn", {"Observe", "Observer", "Observar", "Beobachten", "Osserva", "Observar", "監視", "监视"}},
};

// Where the web-first edition differs. It has no Tools menu; its Web button
// takes the place of the desk's Help button, and its Text button carries the
// help word, since it opens the manual there.
constexpr const char* kWebWithout = "Tools1";
constexpr CaptionRow kWebRows[] = {
    {"SpeedButton5", {"Web", "Web", "Web", "Web", "Web", "Web", "網の訳", "网页"}},
    {"TextBtn", {"Help", "Aide", "Ayuda", "Hilfe", "Aiuto", "Ajuda", "助け", "帮助"}},
    {"SetBtn", {"Swap", "Echanger", "Canjear", "Tausch", "Scambio", "Troca", "交换", "交换"}},
};
} // namespace

const InterfaceCaptions& InterfaceCaptions::desk()
{
    static const InterfaceCaptions table = [] {
        InterfaceCaptions t;
        t.m_title = QStringLiteral("Parlomat " PARLOMAT_VERSION);
        t.m_rows.reserve(std::size(kDeskRows));
        for (const CaptionRow& r : kDeskRows) {
            Row row;
            row.control = QString::fromLatin1(r.control);
            for (int c = 0; c < InterfaceLanguages::Count; ++c)
                row.cells[c] = QString::fromUtf8(r.cells[c]);
            t.m_rows.append(row);
        }
        return t;
    }();
    return table;
}

const InterfaceCaptions& InterfaceCaptions::web()
{
    static const InterfaceCaptions table = [] {
        InterfaceCaptions t = desk();
        t.m_title = QStringLiteral("Parlomat for Web " PARLOMAT_VERSION);
        t.m_rows.removeAt(t.indexOf(QLatin1String(kWebWithout)));
        for (const CaptionRow& r : kWebRows) {
            Row& row = t.m_rows[t.indexOf(QLatin1String(r.control))];
            for (int c = 0; c < InterfaceLanguages::Count; ++c)
                row.cells[c] = QString::fromUtf8(r.cells[c]);
        }
        return t;
    }();
    return table;
}

QStringList InterfaceCaptions::controls() const
{
    QStringList names;
    names.reserve(m_rows.size());
    for (const Row& row : m_rows)
        names.append(row.control);
    return names;
}

int InterfaceCaptions::indexOf(const QString& control) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].control == control)
            return i;
    return -1;
}

QString InterfaceCaptions::caption(const QString& control, int column) const
{
    const int row = indexOf(control);
    if (row < 0 || column < 0 || column >= InterfaceLanguages::Count)
        return {};
    return m_rows[row].cells[column];
}

} // namespace parlomat::desk
