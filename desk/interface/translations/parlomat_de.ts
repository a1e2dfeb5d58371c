<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>DeskEdition</name>
    <message>
        <source>&amp;File</source>
        <comment>N1</comment>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open Source Document ...</source>
        <comment>Opensourcefile1</comment>
        <translation>Quelldokument ö&amp;ffnen ...</translation>
    </message>
    <message>
        <source>&amp;Save Translated Document ...</source>
        <comment>Open1</comment>
        <translation>Übersetzung &amp;speichern ...</translation>
    </message>
    <message>
        <source>Print ...</source>
        <comment>Print1</comment>
        <translation>Drucken ...</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <comment>PrinterSetup1</comment>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <comment>Exit1</comment>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>Edit1</comment>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>Undo1</comment>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <comment>Redo1</comment>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Copy</source>
        <comment>Copy1</comment>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Cut</source>
        <comment>Cut1</comment>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Paste</source>
        <comment>Paste1</comment>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select All</source>
        <comment>SelectAll1</comment>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Find ...</source>
        <comment>Find1</comment>
        <translation>Suchen ...</translation>
    </message>
    <message>
        <source>Replace ...</source>
        <comment>Replace1</comment>
        <translation>Ersetzen ...</translation>
    </message>
    <message>
        <source>&amp;Translate</source>
        <comment>ranslate1</comment>
        <translation>&amp;Übersetzen</translation>
    </message>
    <message>
        <source>Translate</source>
        <comment>ranslateSinglethreaded1</comment>
        <translation>Übersetzen</translation>
    </message>
    <message>
        <source>&amp;Server</source>
        <comment>Server1</comment>
        <translation>&amp;Server</translation>
    </message>
    <message>
        <source>Server 1</source>
        <comment>XMethodMenu</comment>
        <translation>Server 1</translation>
    </message>
    <message>
        <source>Server 2</source>
        <comment>Xmethod2001</comment>
        <translation>Server 2</translation>
    </message>
    <message>
        <source>Server 3</source>
        <comment>VelociGenMenu</comment>
        <translation>Server 3</translation>
    </message>
    <message>
        <source>&amp;Interface</source>
        <comment>Screen1</comment>
        <translation>&amp;Interface</translation>
    </message>
    <message>
        <source>&amp;Voice</source>
        <comment>Voice1</comment>
        <translation>S&amp;timme</translation>
    </message>
    <message>
        <source>&amp;Preference</source>
        <comment>Preference1</comment>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>Translation Settings</source>
        <comment>ranslate2</comment>
        <translation>übersetzen</translation>
    </message>
    <message>
        <source>Timeout Settings</source>
        <comment>Network1</comment>
        <translation>Timeout Settings</translation>
    </message>
    <message>
        <source>Proxy Settings</source>
        <comment>ProxySettings1</comment>
        <translation>Proxy-Einstellungen</translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <comment>Tools1</comment>
        <translation>&amp;Werkzeugs</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <comment>Help1</comment>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Manual</source>
        <comment>Manual1</comment>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>Live Update ...</source>
        <comment>Update1</comment>
        <translation>Online-Aktualisierung ...</translation>
    </message>
    <message>
        <source>Homepage ...</source>
        <comment>Homepage1</comment>
        <translation>Homepage ...</translation>
    </message>
    <message>
        <source>About ...</source>
        <comment>About1</comment>
        <translation>Über ...</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>OpenBtn</comment>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>SaveBtn</comment>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Translate</source>
        <comment>TransBtn</comment>
        <translation>Übersetzen</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>ClearBtn</comment>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>BitBtn6</comment>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Font</source>
        <comment>FontBtn</comment>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Color</source>
        <comment>SpeedButton1</comment>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Print</source>
        <comment>SpeedButton2</comment>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Swap</source>
        <comment>SetBtn</comment>
        <translation>Tausch</translation>
    </message>
    <message>
        <source>Viewer</source>
        <comment>HelpBtn</comment>
        <translation>Beschauer</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>SpeedButton5</comment>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Address</source>
        <comment>LblAddress</comment>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Text</source>
        <comment>TextBtn</comment>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Change</source>
        <comment>ChangeBtn</comment>
        <translation>ändern</translation>
    </message>
    <message>
        <source>Back</source>
        <comment>BackBtn</comment>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <comment>ForwardBtn</comment>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Go</source>
        <comment>GoBtn</comment>
        <translation>Los</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>StopBtn</comment>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Refresh</source>
        <comment>RefreshBtn</comment>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Home</source>
        <comment>HomeBtn</comment>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>Observe</source>
        <comment>ObBtn</comment>
        <translation>Beobachten</translation>
    </message>
</context>
<context>
    <name>WebEdition</name>
    <message>
        <source>Web</source>
        <comment>SpeedButton5</comment>
        <translation>Web</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>TextBtn</comment>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Swap</source>
        <comment>SetBtn</comment>
        <translation>Tausch</translation>
    </message>
</context>
</TS>
