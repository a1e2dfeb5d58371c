<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
<context>
    <name>DeskEdition</name>
    <message>
        <source>&amp;File</source>
        <comment>N1</comment>
        <translation>&amp;Archivio</translation>
    </message>
    <message>
        <source>&amp;Open Source Document ...</source>
        <comment>Opensourcefile1</comment>
        <translation>&amp;Apri documento di origine ...</translation>
    </message>
    <message>
        <source>&amp;Save Translated Document ...</source>
        <comment>Open1</comment>
        <translation>&amp;Salva documento tradotto ...</translation>
    </message>
    <message>
        <source>Print ...</source>
        <comment>Print1</comment>
        <translation>Stampa ...</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <comment>PrinterSetup1</comment>
        <translation>Imposta stampante</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <comment>Exit1</comment>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>Edit1</comment>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>Undo1</comment>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <comment>Redo1</comment>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Copy</source>
        <comment>Copy1</comment>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Cut</source>
        <comment>Cut1</comment>
        <translation>Taglia</translation>
    </message>
    <message>
        <source>Paste</source>
        <comment>Paste1</comment>
        <translation>Incolla</translation>
    </message>
    <message>
        <source>Select All</source>
        <comment>SelectAll1</comment>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Find ...</source>
        <comment>Find1</comment>
        <translation>Trova ...</translation>
    </message>
    <message>
        <source>Replace ...</source>
        <comment>Replace1</comment>
        <translation>Sostituisci ...</translation>
    </message>
    <message>
        <source>&amp;Translate</source>
        <comment>ranslate1</comment>
        <translation>&amp;Traduci</translation>
    </message>
    <message>
        <source>Translate</source>
        <comment>ranslateSinglethreaded1</comment>
        <translation>Traduci</translation>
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
        <translation>&amp;Interfaccia</translation>
    </message>
    <message>
        <source>&amp;Voice</source>
        <comment>Voice1</comment>
        <translation>&amp;Voce</translation>
    </message>
    <message>
        <source>&amp;Preference</source>
        <comment>Preference1</comment>
        <translation>&amp;Preferenze</translation>
    </message>
    <message>
        <source>Translation Settings</source>
        <comment>ranslate2</comment>
        <translation>Traduzione</translation>
    </message>
    <message>
        <source>Timeout Settings</source>
        <comment>Network1</comment>
        <translation>Prespegnimento</translation>
    </message>
    <message>
        <source>Proxy Settings</source>
        <comment>ProxySettings1</comment>
        <translation>Server proxy</translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <comment>Tools1</comment>
        <translation>T&amp;ools</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <comment>Help1</comment>
        <translation>Ai&amp;uto</translation>
    </message>
    <message>
        <source>Manual</source>
        <comment>Manual1</comment>
        <translation>Manuale</translation>
    </message>
    <message>
        <source>Live Update ...</source>
        <comment>Update1</comment>
        <translation>Aggiornamento in linea ...</translation>
    </message>
    <message>
        <source>Homepage ...</source>
        <comment>Homepage1</comment>
        <translation>Sito web ...</translation>
    </message>
    <message>
        <source>About ...</source>
        <comment>About1</comment>
        <translation>Informazioni su ...</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>OpenBtn</comment>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>SaveBtn</comment>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Translate</source>
        <comment>TransBtn</comment>
        <translation>Traduci</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>ClearBtn</comment>
        <translation>Cancella</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>BitBtn6</comment>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Font</source>
        <comment>FontBtn</comment>
        <translation>Carattere</translation>
    </message>
    <message>
        <source>Color</source>
        <comment>SpeedButton1</comment>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Print</source>
        <comment>SpeedButton2</comment>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>Swap</source>
        <comment>SetBtn</comment>
        <translation>Scambio</translation>
    </message>
    <message>
        <source>Viewer</source>
        <comment>HelpBtn</comment>
        <translation>Visore</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>SpeedButton5</comment>
        <translation>Aiuto</translation>
    </message>
    <message>
        <source>Address</source>
        <comment>LblAddress</comment>
        <translation>Indirizzo</translation>
    </message>
    <message>
        <source>Text</source>
        <comment>TextBtn</comment>
        <translation>Testo</translation>
    </message>
    <message>
        <source>Change</source>
        <comment>ChangeBtn</comment>
        <translation>Cambia</translation>
    </message>
    <message>
        <source>Back</source>
        <comment>BackBtn</comment>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Forward</source>
        <comment>ForwardBtn</comment>
        <translation>Avanti</translation>
    </message>
    <message>
        <source>Go</source>
        <comment>GoBtn</comment>
        <translation>Vai</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>StopBtn</comment>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>Refresh</source>
        <comment>RefreshBtn</comment>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Home</source>
        <comment>HomeBtn</comment>
        <translation>Home</translation>
    </message>
    <message>
        <source>Observe</source>
        <comment>ObBtn</comment>
        <translation>Osserva</translation>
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
        <translation>Aiuto</translation>
    </message>
    <message>
        <source>Swap</source>
        <comment>SetBtn</comment>
        <translation>Scambio</translation>
    </message>
</context>
</TS>
