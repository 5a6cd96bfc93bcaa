// The command ids that DepMenuCmd and OwnDepMenuCmd carry. A dependent's
// context menu holds its owner's entries and its own, and a chosen id is
// carried out by the dependent or handed on to its owner, so the host and
// every module share this one space.
#pragma once

enum vrk_EGuiInterfCmd : int {
  // The host's default action on a node (a double click); also sent to a new
  // list element. Not an entry of any menu.
  vrk_GuiInterfCmdOpenDefault = 8,
  // Opens the node's editor.
  vrk_GuiInterfCmdEdit = 9,
  // Refreshes a directory; reads a chunk file.
  vrk_GuiInterfCmdRead = 10,

  // The host's list entries (see vrk_CGuiUtilCtxMenu::AppendListBasicAdd).
  vrk_GuiInterfCmdListClearClipboard = 11,
  vrk_GuiInterfCmdListCopy = 12,
  vrk_GuiInterfCmdListCopyAdd = 13,
  vrk_GuiInterfCmdListCut = 14,
  vrk_GuiInterfCmdListCutAdd = 15,
  // Pastes the clipboard as children of a list.
  vrk_GuiInterfCmdListPasteChild = 16,
  vrk_GuiInterfCmdListPasteBefore = 17,
  vrk_GuiInterfCmdListPasteAfter = 18,

  // Deletes a directory's child file, or a list element.
  vrk_GuiInterfCmdDelete = 22,
  // Renames a directory's child file, or a chunk node.
  vrk_GuiInterfCmdRename = 23,
  vrk_GuiInterfCmdShowCfg = 25,
  vrk_GuiInterfCmdUpdateCurrent = 26,
  vrk_GuiInterfCmdRefresh = 27,
  vrk_GuiInterfCmdClear = 28,
  vrk_GuiInterfCmdMake = 29,
  vrk_GuiInterfCmdUpdate = 30,
  vrk_GuiInterfCmdSave = 32,
  // Opens a file in its editor or program ("menu_open").
  vrk_GuiInterfCmdOpen = 33,
  vrk_GuiInterfCmdClose = 34,
  vrk_GuiInterfCmdDetectEditor = 35,
  // The directory's rename of a chunk file, beside the root chunk's own
  // vrk_GuiInterfCmdRename that renames the chunk.
  vrk_GuiInterfCmdRenameFile = 36,
  // Takes back, or does again, the last change of a chunk file's content
  // (the file the node that gets it belongs to).
  vrk_GuiInterfCmdUndo = 37,
  vrk_GuiInterfCmdRedo = 38,
  // Drag and drop of list elements, through the environment's drag store
  // (EnvDrag...), never the clipboard. The dragged element's list puts it
  // in the store: Offer after the questions of a cut (the list's editor,
  // the element's own), Copy as a copy does. The list it is dropped on
  // inserts what the store holds, with the checks of a paste, and empties
  // the store when it did. Only then does the first list let a moved
  // element go (Remove: asked already, so without a question). Not entries
  // of any menu.
  vrk_GuiInterfCmdDragOffer = 40,
  vrk_GuiInterfCmdDragCopy = 41,
  vrk_GuiInterfCmdDragRemove = 42,
  vrk_GuiInterfCmdDropBefore = 43,
  vrk_GuiInterfCmdDropAfter = 44,
  vrk_GuiInterfCmdDropChild = 45,
  // Moves a directory's child file into the folder the host names
  // (EnvGetDropDir), with the questions of a rename. Not a menu entry.
  vrk_GuiInterfCmdMoveToDropDir = 46,
  vrk_GuiInterfCmdExplore = 48,

  // Ranges, both ends included; an entry's id is First + the kind's index
  // in its kind's sub-kinds. A list's "new ... above" shares the directory's
  // "new file" range: no node has both.
  vrk_GuiInterfCmdNewChildFirst = 0x1000,  // new list element at the start
  vrk_GuiInterfCmdNewChildLast = 0x1FFF,
  vrk_GuiInterfCmdNewFileFirst = 0x2000,  // new file in a directory
  vrk_GuiInterfCmdNewFileLast = 0x2FFF,
  vrk_GuiInterfCmdNewAboveFirst = 0x2000,  // new list element before a dependent
  vrk_GuiInterfCmdNewAboveLast = 0x2FFF,
  vrk_GuiInterfCmdNewBelowFirst = 0x3000,  // new list element after a dependent
  vrk_GuiInterfCmdNewBelowLast = 0x3FFF,
  vrk_GuiInterfCmdSelectEditorFirst = 0x4000,  // the kind of a directory's child file
  vrk_GuiInterfCmdSelectEditorLast = 0x4FFF,
  // The host's chunk-file format submenu: First + format number. First
  // itself is the submenu's entry and no command.
  vrk_GuiInterfCmdFormatFirst = 0x6000,
  vrk_GuiInterfCmdFormatLast = 0x60FF,
};
