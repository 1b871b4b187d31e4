// The readable description of a game-data file that the gamedata_write tool takes.
//
// One statement per line; '#' starts a comment; tokens are separated by blanks and may be quoted
// ("a b", with \" and \\). A statement is a kind, positional arguments, then key=value pairs.
// Numbers take C forms (12, -3, 0x1F, 2.5); flags take 0/1/true/false; pairs and lists are
// comma-separated (size=32,32), point lists semicolon-separated (points=0,0;10,0).
// Resources are numbered in the order they are declared; wherever one is referred to, its name
// or its number may be given, and later declarations may be named.
//
//   header   name= display= config= project= format= major= minor= release= build= width= height=
//            info= game_id= last_instance= last_tile= speed= steam_id= features= gen7= bytecode=
//   options  flags= colour= depth= resolution= frequency=
//   constant NAME VALUE
//   language_keys KEY...                 language FIRST SECOND ENTRY...
//   code     NAME locals= args= hex=     (code entries; their index is a code id; the CODE chunk
//                                          is written only with header bytecode=1)
//   variables globals= instances= locals=
//   variable NAME type= id=              function NAME              locals CODE NAME...
//   global_init CODE
//   script   NAME code=CODE
//   object   NAME sprite= visible= solid= depth= persistent= parent= mask= physics= sensor= shape=
//            density= restitution= group= linear_damping= angular_damping= friction= awake=
//            kinematic= points=x,y;...
//   event    OBJECT TYPE NUMBER code=CODE,...   TYPE: a number or create destroy alarm step
//            collision keyboard mouse other draw keypress keyrelease (a collision's NUMBER is an
//            object)
//   timeline NAME                        moment TIMELINE TIME code=CODE,...  (no code: empty)
//   room     NAME caption= width= height= speed= persistent= colour= show_colour= code= views=
//            clear_view_background= keep_display= physics= gravity=x,y scale=
//   room_background ROOM index=BACKGROUND visible= foreground= x= y= htiled= vtiled= hspeed=
//            vspeed= stretch=
//   view     ROOM enabled= view=x,y,w,h port=x,y,w,h border=h,v speed=h,v object=
//   instance ROOM OBJECT x= y= id= code= scale=x,y colour= rotation=
//   tile     ROOM background= x= y= source=left,top,w,h depth= id= scale=x,y colour=
//   order    ROOM...
//   texture  NAME file=PNG flags=         (file relative to the description's folder)
//   page     NAME texture= x= y= size=w,h crop=x,y,w,h frame=w,h
//   sprite   NAME size=w,h origin=x,y bbox=left,right,bottom,top mode= precise= transparent=
//            smooth= preload= frames=PAGE,... mask=HEX (one per mask)
//   background NAME page= transparent= smooth= preload=
//   path     NAME kind= closed= precision= points=x,y,speed;...
//   font     NAME display= size= bold= italic= first= last= charset= antialias= page= scale=x,y
//   glyph    FONT CHARACTER x= y= size=w,h shift= offset=
#pragma once

#include <string>

#include "GameDataWriter.h"

namespace gamedata {

// Parses a description. `folder` is where relative file names are found. False with `error`
// naming the line for a statement that cannot be read or a reference that names nothing.
bool ParseDescription(const std::string& text, const std::string& folder, GameData* game, std::string* error);

}  // namespace gamedata
