import Quillbox.Sheets

// A small alert over the pane: a title, a message and two buttons. Any
// button closes it (`dismissed`); the confirm button also sends `confirmed`.
SheetAlert {}
