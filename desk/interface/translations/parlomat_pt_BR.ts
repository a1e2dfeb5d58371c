<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>DeskEdition</name>
    <message>
        <source>&amp;File</source>
        <comment>N1</comment>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Open Source Document ...</source>
        <comment>Opensourcefile1</comment>
        <translation>&amp;Abrir documento de origem ...</translation>
    </message>
    <message>
        <source>&amp;Save Translated Document ...</source>
        <comment>Open1</comment>
        <translation>&amp;Salvar documento traduzido ...</translation>
    </message>
    <message>
        <source>Print ...</source>
        <comment>Print1</comment>
        <translation>Imprimir ...</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <comment>PrinterSetup1</comment>
        <translation>Configurar impressora</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <comment>Exit1</comment>
        <translation>Sai&amp;r</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>Edit1</comment>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>Undo1</comment>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <comment>Redo1</comment>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Copy</source>
        <comment>Copy1</comment>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Cut</source>
        <comment>Cut1</comment>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Paste</source>
        <comment>Paste1</comment>
        <translation>Colar</translation>
    </message>
    <message>
        <source>Select All</source>
        <comment>SelectAll1</comment>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Find ...</source>
        <comment>Find1</comment>
        <translation>Localizar ...</translation>
    </message>
    <message>
        <source>Replace ...</source>
        <comment>Replace1</comment>
        <translation>Substituir ...</translation>
    </message>
    <message>
        <source>&amp;Translate</source>
        <comment>ranslate1</comment>
        <translation>&amp;Traduzir</translation>
    </message>
    <message>
        <source>Translate</source>
        <comment>ranslateSinglethreaded1</comment>
        <translation>Traduzir</translation>
    </message>
    <message>
        <source>&amp;Server</source>
        <comment>Server1</comment>
        <translation>&amp;Servidor</translation>
    </message>
    <message>
        <source>Server 1</source>
        <comment>XMethodMenu</comment>
        <translation>Servidor 1</translation>
    </message>
    <message>
        <source>Server 2</source>
        <comment>Xmethod2001</comment>
        <translation>Servidor 2</translation>
    </message>
    <message>
        <source>Server 3</source>
        <comment>VelociGenMenu</comment>
        <translation>Servidor 3</translation>
    </message>
    <message>
        <source>&amp;Interface</source>
        <comment>Screen1</comment>
        <translation>&amp;Interface</translation>
    </message>
    <message>
        <source>&amp;Voice</source>
        <comment>Voice1</comment>
        <translation>&amp;Voz</translation>
    </message>
    <message>
        <source>&amp;Preference</source>
        <comment>Preference1</comment>
        <translation>&amp;Preferências</translation>
    </message>
    <message>
        <source>Translation Settings</source>
        <comment>ranslate2</comment>
        <translation>Tradução</translation>
    </message>
    <message>
        <source>Timeout Settings</source>
        <comment>Network1</comment>
        <translation>Intervalo de parada</translation>
    </message>
    <message>
        <source>Proxy Settings</source>
        <comment>ProxySettings1</comment>
        <translation>Servidor proxy</translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <comment>Tools1</comment>
        <translation>T&amp;ools</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <comment>Help1</comment>
        <translation>Aj&amp;uda</translation>
    </message>
    <message>
        <source>Manual</source>
        <comment>Manual1</comment>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Live Update ...</source>
        <comment>Update1</comment>
        <translation>Atualização on-line ...</translation>
    </message>
    <message>
        <source>Homepage ...</source>
        <comment>Homepage1</comment>
        <translation>Página inicial ...</translation>
    </message>
    <message>
        <source>About ...</source>
        <comment>About1</comment>
        <translation>Sobre ...</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>OpenBtn</comment>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>SaveBtn</comment>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Translate</source>
        <comment>TransBtn</comment>
        <translation>Traduzir</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>ClearBtn</comment>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>BitBtn6</comment>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Font</source>
        <comment>FontBtn</comment>
        <translation>Fonte</translation>
    </message>
    <message>
        <source>Color</source>
        <comment>SpeedButton1</comment>
        <translation>Cor</translation>
    </message>
    <message>
        <source>Print</source>
        <comment>SpeedButton2</comment>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Swap</source>
        <comment>SetBtn</comment>
        <translation>Troca</translation>
    </message>
    <message>
        <source>Viewer</source>
        <comment>HelpBtn</comment>
        <translation>Visor</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>SpeedButton5</comment>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Address</source>
        <comment>LblAddress</comment>
        <translation>Endereço</translation>
    </message>
    <message>
        <source>Text</source>
        <comment>TextBtn</comment>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Change</source>
        <comment>ChangeBtn</comment>
        <translation>Mudança</translation>
    </message>
    <message>
        <source>Back</source>
        <comment>BackBtn</comment>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Forward</source>
        <comment>ForwardBtn</comment>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Go</source>
        <comment>GoBtn</comment>
        <translation>Ir</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>StopBtn</comment>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Refresh</source>
        <comment>RefreshBtn</comment>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Home</source>
        <comment>HomeBtn</comment>
        <translation>Início</translation>
    </message>
    <message>
        <source>Observe</source>
        <comment>ObBtn</comment>
        <translation>Observar</translation>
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
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Swap</source>
        <comment>SetBtn</comment>
        <translation>Troca</translation>
    </message>
</context>
</TS>
