<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>DeskEdition</name>
    <message>
        <source>&amp;File</source>
        <comment>N1</comment>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Open Source Document ...</source>
        <comment>Opensourcefile1</comment>
        <translation>&amp;Ouvrir ...</translation>
    </message>
    <message>
        <source>&amp;Save Translated Document ...</source>
        <comment>Open1</comment>
        <translation>&amp;Enregistrer ...</translation>
    </message>
    <message>
        <source>Print ...</source>
        <comment>Print1</comment>
        <translation>Imprimer ...</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <comment>PrinterSetup1</comment>
        <translation>Mise en Imprimer</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <comment>Exit1</comment>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>Edit1</comment>
        <translation>&amp;Edition</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>Undo1</comment>
        <translation>Découdre</translation>
    </message>
    <message>
        <source>Redo</source>
        <comment>Redo1</comment>
        <translation>Refaire</translation>
    </message>
    <message>
        <source>Copy</source>
        <comment>Copy1</comment>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Cut</source>
        <comment>Cut1</comment>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Paste</source>
        <comment>Paste1</comment>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Select All</source>
        <comment>SelectAll1</comment>
        <translation>Tout Sélectionner</translation>
    </message>
    <message>
        <source>Find ...</source>
        <comment>Find1</comment>
        <translation>Trouver Dans Cette Page...</translation>
    </message>
    <message>
        <source>Replace ...</source>
        <comment>Replace1</comment>
        <translation>Remplacer ...</translation>
    </message>
    <message>
        <source>&amp;Translate</source>
        <comment>ranslate1</comment>
        <translation>&amp;Traduire</translation>
    </message>
    <message>
        <source>Translate</source>
        <comment>ranslateSinglethreaded1</comment>
        <translation>Traduire</translation>
    </message>
    <message>
        <source>&amp;Server</source>
        <comment>Server1</comment>
        <translation>&amp;Serveur</translation>
    </message>
    <message>
        <source>Server 1</source>
        <comment>XMethodMenu</comment>
        <translation>Serveur 1</translation>
    </message>
    <message>
        <source>Server 2</source>
        <comment>Xmethod2001</comment>
        <translation>Serveur 2</translation>
    </message>
    <message>
        <source>Server 3</source>
        <comment>VelociGenMenu</comment>
        <translation>Serveur 3</translation>
    </message>
    <message>
        <source>&amp;Interface</source>
        <comment>Screen1</comment>
        <translation>&amp;Interface</translation>
    </message>
    <message>
        <source>&amp;Voice</source>
        <comment>Voice1</comment>
        <translation>&amp;Voix</translation>
    </message>
    <message>
        <source>&amp;Preference</source>
        <comment>Preference1</comment>
        <translation>&amp;Préférences</translation>
    </message>
    <message>
        <source>Translation Settings</source>
        <comment>ranslate2</comment>
        <translation>Traduction</translation>
    </message>
    <message>
        <source>Timeout Settings</source>
        <comment>Network1</comment>
        <translation>Pouce?</translation>
    </message>
    <message>
        <source>Proxy Settings</source>
        <comment>ProxySettings1</comment>
        <translation>Mandataire</translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <comment>Tools1</comment>
        <translation>&amp;Utilitaires</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <comment>Help1</comment>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Manual</source>
        <comment>Manual1</comment>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Live Update ...</source>
        <comment>Update1</comment>
        <translation>Réactualiser ...</translation>
    </message>
    <message>
        <source>Homepage ...</source>
        <comment>Homepage1</comment>
        <translation>page d'accueil ...</translation>
    </message>
    <message>
        <source>About ...</source>
        <comment>About1</comment>
        <translation>A propos de ...</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>OpenBtn</comment>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>SaveBtn</comment>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Translate</source>
        <comment>TransBtn</comment>
        <translation>Traduire</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>ClearBtn</comment>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>BitBtn6</comment>
        <translation>Découdre</translation>
    </message>
    <message>
        <source>Font</source>
        <comment>FontBtn</comment>
        <translation>Police</translation>
    </message>
    <message>
        <source>Color</source>
        <comment>SpeedButton1</comment>
        <translation>Coloris</translation>
    </message>
    <message>
        <source>Print</source>
        <comment>SpeedButton2</comment>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Swap</source>
        <comment>SetBtn</comment>
        <translation>Echanger</translation>
    </message>
    <message>
        <source>Viewer</source>
        <comment>HelpBtn</comment>
        <translation>Visionner</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>SpeedButton5</comment>
        <translation>Aide</translation>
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
        <translation>Changer</translation>
    </message>
    <message>
        <source>Back</source>
        <comment>BackBtn</comment>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Forward</source>
        <comment>ForwardBtn</comment>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Go</source>
        <comment>GoBtn</comment>
        <translation>Aller</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>StopBtn</comment>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Refresh</source>
        <comment>RefreshBtn</comment>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Home</source>
        <comment>HomeBtn</comment>
        <translation>Maison</translation>
    </message>
    <message>
        <source>Observe</source>
        <comment>ObBtn</comment>
        <translation>Observer</translation>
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
        <translation>Aide</translation>
    </message>
    <message>
        <source>Swap</source>
        <comment>SetBtn</comment>
        <translation>Echanger</translation>
    </message>
</context>
</TS>
