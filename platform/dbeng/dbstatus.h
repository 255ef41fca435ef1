#pragma once
// The statuses that the database engine's calls answer. Every call answers a
// 16-bit status, 0 for success; after a failure DbGetSessionStatus gives the
// number again with a text that says plainly what went wrong.

#include "platform/win/wintypes.h"

using DBSTATUS = WORD;

// ---- statuses the front end tells apart -------------------------------------
#define DB_OK 0x0000
#define DBERR_CANTOPEN 0x7001      // the file is missing, unreadable or no database
#define DBERR_EMPTYVALUE 0x7006    // a value asked for is empty (the filters take it as success)
#define DBERR_NOINDEX 0x700B       // the index file cannot be opened and was not rebuilt
#define DBERR_USERABORT 0x7100     // the user stopped the call; nothing was changed
#define DBERR_LOGIN 0x7112         // the login was refused or given up; the open ends
#define DBERR_NORECORD 0x7102      // no (further) record
#define DBERR_BADFIELDNAME 0x710A  // a field name is empty, too long or holds control characters
#define DBERR_TOOMANYFIELDS 0x710B // no further field can be added
#define DBERR_DUPFIELDNAME 0x710C  // another field already has that name
#define DBERR_REQUIRED                                                                             \
    0x7109                         // a new record leaves a required field empty (the status
                                   // record's word at +4 names the field); nothing was added
#define DBERR_DAMAGED 0x710F       // the database file is damaged
#define DBERR_RIGHTWARNING 0x710D  // a right or field program was refused (a warning only)
#define DBERR_LOCKED 0x7400        // the database or record is in use by another user
#define DBERR_ALREADYLOCKED 0x7403 // the handle is already locked; counts as a lock
#define DBERR_LOCKREFUSED 0x7404   // no record lock while another program holds the database lock
#define DBERR_OPENELSEWHERE 0x7405 // another session has the database open: the change waits for it
#define DBERR_LOCKLIST 0x7502      // the list of lock holders could not be built
#define DBERR_ITEMEXISTS 0x7601    // a stored item of that name exists
#define DBERR_NOFORM 0x7602        // the form no longer exists
#define DBERR_HIDDEN 0x7605        // the item exists but the user may not see it
#define DBERR_SECURITY 0x730A      // the function is locked by security

// ---- this engine's own statuses ---------------------------------------------
#define DBERR_BADSESSION 0x7F01      // no session has that number
#define DBERR_BADHANDLE 0x7F02       // the handle is not valid in this session, or of another kind
#define DBERR_BADARGUMENT 0x7F03     // an argument is missing or out of range
#define DBERR_BADVALUE 0x7F04        // a text does not fit the field's type
#define DBERR_NAMETOOLONG 0x7F05     // the database file name does not fit the start block
#define DBERR_STORAGE 0x7F06         // the files could not be read or written
#define DBERR_FILEEXISTS 0x7F07      // a new database's file already exists
#define DBERR_NODATABASE 0x7F08      // the session has no open database
#define DBERR_NOMEMORY 0x7F09        // no memory, or a growable block could not be enlarged
#define DBERR_TOOMANYSESSIONS 0x7F0A // all eleven sessions are in use
#define DBERR_BADVERSION 0x7F0B      // the start block is not of version 1007
#define DBERR_NOFIELD 0x7F0C         // no field has that id
#define DBERR_BUFFERTOOSMALL 0x7F0D  // the value is longer than the caller's buffer
#define DBERR_ALREADYOPEN 0x7F0E     // the session already has an open database
#define DBERR_BUSY 0x7F0F            // another program kept the files busy for too long
#define DBERR_CONVERSION 0x7F10      // a stored value cannot take the field's new type
#define DBERR_CALLBACK 0x7F11        // a callback of the front end failed
#define DBERR_RECORDGONE 0x7F12      // the record was deleted meanwhile
#define DBERR_NOTYET                                                                               \
    0x7F13                           // what the call asks for comes with a later part of the
                                     // program (its text says which); nothing was changed
#define DBERR_ITEMNAMETOOLONG 0x7F14 // a stored item's name is longer than 31 characters
#define DBERR_DAMAGEDOBJECT 0x7F15   // a stored object's data or a stored screen is damaged
#define DBERR_NOUSER 0x7F16          // no user of that name
#define DBERR_NAMETAKEN 0x7F17       // a user or group of that name exists
#define DBERR_TOOMANYGROUPS 0x7F18   // a database has at most eight groups
#define DBERR_NOADMIN 0x7F19         // users would be left but none with privilege flag A
#define DBERR_READONLY 0x7F1A        // the database is open read-only: nothing may be changed
#define DBERR_BADPROGRAM 0x7F1B      // a program has an error; its field and position are given
#define DBERR_LOGINWAIT 0x7F1C       // a password tried before the wait after refusals ended
#define DBERR_REPORTACTIVE 0x7F1D    // a report is defined on the session already
